#pragma once

#include "static/GetNetData.h"

#include <QList>
#include <QPair>
#include <QString>

// The pieces every server script is built from: the doctor's id, the cache
// breaker, id queries for raw uploads, and the two ways of sending.
class EndpointsRequest {
public:
    using Ok = GetNetData::Ok;
    using Fail = GetNetData::Fail;
    using Query = QList<QPair<QString, QString>>;

    // `direction`: the doctor is the one writing.
    static constexpr int DIRECTION_DOCTOR = 1;
    // `amount` asking for a whole list in one reply.
    static constexpr int WHOLE_LIST = -1;
    // Rows per page of the paged lists.
    static constexpr int PAGE_SIZE = 20;

    EndpointsRequest() = delete;

    static const QString& doctorId();
    // A form that starts with `did`.
    static FormFields doctorForm();
    // Adds `source` once the opening reply has set one.
    static void addSource(FormFields& fields);

    // `url` with "?rand=" and a fresh number in [0, 1), so no cache answers.
    static QString withRandom(const QString& url);
    // `url` with the pairs as its query; keys and values fully percent-encoded.
    static QString withQuery(const QString& url, const Query& query);

    // A form POST through the request client; an empty form is still a POST.
    // The callbacks run only while `context` lives.
    static void post(const QString& url, const FormFields& fields, Overlay overlay, Lifetime context, Ok ok, Fail fail);
    // A raw PUT of `body` with the ids in the query string, overlay on.
    static void upload(const QString& url, const Query& query, const QByteArray& body, Lifetime context, Ok ok,
                       Fail fail);
};
