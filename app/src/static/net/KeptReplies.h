#pragma once

#include "net/Http.h"

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <functional>
#include <variant>

// Which replies outlive their request: the last successful reply of the profile, the
// reminders, the booking lists and the schedule, the patients, the question tabs and the
// column lists is kept (ReplyCache) for the doctor signed in. A page shows the kept reply
// by sending its own request in replay(): the request client then answers it from the
// cache at once, through the page's own parsing, and sends nothing.
class KeptReplies : public QObject {
    Q_OBJECT
public:
    using Body = std::variant<std::monostate, FormFields, QByteArray>;

    // Returns the hub that tells of sign-ins.
    [[nodiscard]] static KeptReplies& hub();

    // Returns the key a successful reply to this request is kept under; empty for a script
    // whose replies are not kept. The cache breaker of the address is no part of it.
    [[nodiscard]] static QString keyOf(const QString& url, const Body& body);
    // Keeps `reply` (a successful reply text) under `key`; does nothing for an empty key.
    static void keep(const QString& key, const QByteArray& reply);

    // Runs `sendRequest` with every request it sends answered from the cache: the success
    // callback runs before this returns when a reply is kept for it, else nothing runs.
    static void replay(const std::function<void()>& sendRequest);
    // Whether the request being sent now belongs to a replay().
    [[nodiscard]] static bool isReplaying();
    // Returns the kept reply for a request; empty when none is kept.
    [[nodiscard]] static QJsonObject keptReply(const QString& url, const Body& body);

    // Tells the pages already built that a doctor has signed in: they replay what is kept.
    static void announceSignIn();

signals:
    void signedIn();
};
