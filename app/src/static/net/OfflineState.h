#pragma once

#include "time/Subscription.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>

class HttpReply;

// Whether the signed-in doctor's data server is out of reach, as the requests tell: a
// request that got no reply at all (refused connection, unknown host, time-out) takes the
// session offline; any reply brings it back. A refusal or an error page is a reply.
//
// While offline the pages ask again quietly after 2 s, then after twice the wait each time,
// at most 60 s (retryDue). To fill again within seconds of the server's return, a probe of
// the data server (a plain GET through the transport: no overlay, no toast) also goes out
// every 2 s; its answer, any request's reply, or the system reporting the network back
// (NetworkReachability) ends the offline state: the requests whose transfer failed end at
// once instead of waiting for their time-out, and every page refreshes once (back).
// Outside a session (nobody signed in) nothing is counted.
class OfflineState : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 FIRST_RETRY_MS = 2000;
    static constexpr qint64 MAX_RETRY_MS = 60000;
    static constexpr qint64 PROBE_EVERY_MS = 2000;

    // Returns the one state of the process.
    [[nodiscard]] static OfflineState& hub();

    [[nodiscard]] bool isOffline() const { return m_offline; }

    // A request sent at `sentAt` (the scheduler's clock) got no reply at all. One sent
    // before the server was last heard again tells nothing new.
    void noteNoReply(qint64 sentAt);
    // A request got a reply.
    void noteReply();
    // A new session starts online, with nothing pending (sign-in, sign-out).
    void reset();

signals:
    void offlineChanged(bool offline);
    // The pages ask again, quietly.
    void retryDue();
    // The server answers again: every page refreshes once.
    void back();

private:
    OfflineState() = default;
    void goOffline();
    void scheduleRetry();
    void probe();
    void dropProbe();
    void watchReachability();

    bool m_offline = false;
    qint64 m_heardAt = -1; // when the server was last heard again
    qint64 m_retryMs = FIRST_RETRY_MS;
    Subscription m_retry;
    Subscription m_probeDue;
    QPointer<HttpReply> m_probe;
    QMetaObject::Connection m_reachability;
};
