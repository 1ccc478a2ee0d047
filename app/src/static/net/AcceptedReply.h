#pragma once

#include "static/GetNetData.h"
#include "static/net/TypedReply.h"

#include <QJsonObject>

#include <utility>

// The reply of a script that stores or sends something: the request client
// has already checked `result`, and nothing else in it is read.
struct AcceptedReply {
    static AcceptedReply parse(const QJsonObject&) { return {}; }
};

// Returns the typed callback that runs `ok` with an empty reply: for callers
// that hand a raw callback reading nothing of the reply (the shared form
// windows, PictureUpload). An empty `ok` gives an empty callback.
inline ReplyOk<AcceptedReply> acceptedInto(GetNetData::Ok ok)
{
    if (!ok)
        return {};
    return [ok = std::move(ok)](const AcceptedReply&) { ok(QJsonObject()); };
}
