#pragma once

#include "static/net/LiveSequence.h"
#include "time/Subscription.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>

class LiveConnection;

// The live channel of a signed-in doctor: a WebSocket to the data server whose
// frames name what changed; they are told through LiveEvents. It is quiet: no
// toast or overlay ever, and the windows' own polls carry on without it.
//
// It reconnects after a break with exponential back-off and full jitter (a
// delay in [0, cap], the cap 1 s doubling to 60 s, back to 1 s after a hello),
// treats 60 s without a frame or a pong as a break (a ping goes out after 30 s
// of silence, since the socket does not tell the server's own pings), and
// pauses while the app is in the background: on return it connects again and
// everything shown asks again, once. A server that answers the upgrade with
// 404 has no channel and is not asked again in the app's run.
class LiveChannel : public QObject {
    Q_OBJECT
public:
    // Picks a reconnect delay in [0, capMs].
    using Jitter = std::function<qint64(qint64 capMs)>;

    static constexpr qint64 FIRST_CAP_MS = 1000;
    static constexpr qint64 MAX_CAP_MS = 60000;
    static constexpr qint64 PING_AFTER_MS = 30000;
    static constexpr qint64 SILENCE_MS = 60000;

    // Opens the channel for the doctor just signed in, to the configured data
    // server, with the session cookie of the transport. Does nothing while one
    // is open, when no live transport is installed, when the data server is
    // neither http nor https, or when it answered 404 before. Without `jitter`
    // the delay is drawn uniformly.
    static void open(Jitter jitter = {});
    // Closes the channel (sign-out); nothing reconnects. Does nothing when none is open.
    static void close();
    // Closes the channel and forgets which server had none: the app's run ends.
    static void endRun();
    // The open channel, or null.
    [[nodiscard]] static LiveChannel* current();

    // The live address of the data server at `dataServer` (its /quorina/ folder):
    // ws for http, wss for https; empty for any other scheme.
    [[nodiscard]] static QUrl addressFor(const QUrl& dataServer);

    ~LiveChannel() override;

    // Whether the open connection's hello has come: from then on no event is missed.
    [[nodiscard]] bool isListening() const { return m_listening; }

private:
    LiveChannel(const QUrl& dataServer, Jitter jitter);

    void connectNow();
    void onText(const QString& text);
    void onHello(qint64 seq);
    void onEvent(qint64 seq, const class QJsonObject& frame);
    void onRefused(int status);
    void onBreak();
    void heard();
    void retryLater();
    void dropConnection();
    void pause();
    void resume();
    // Refreshes everything shown if a return from the background still owes it.
    void payResyncOwed();

    QUrl m_dataServer;
    QUrl m_address;
    Jitter m_jitter;
    LiveSequence m_sequence;
    QPointer<LiveConnection> m_connection;
    int m_failures = 0;
    bool m_paused = false;
    bool m_absent = false;
    bool m_resyncOwed = false;
    bool m_listening = false;
    Subscription m_retry;
    Subscription m_pingDue;
    Subscription m_deadline;
};
