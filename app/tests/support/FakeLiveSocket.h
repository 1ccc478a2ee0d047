#pragma once

#include "net/LiveSocket.h"

#include <QList>
#include <QPointer>

// A live connection the test plays the server's side of.
class FakeLiveConnection : public LiveConnection {
    Q_OBJECT
public:
    FakeLiveConnection(const QUrl& url, const QByteArray& cookie, qint64 startedAt, QObject* parent);

    QUrl url() const { return m_url; }
    QByteArray cookie() const { return m_cookie; }
    qint64 startedAt() const { return m_startedAt; }
    int pings() const { return m_pings; }

    void ping() override { ++m_pings; }

    // The server's side: accepts the upgrade, sends a text frame, answers a ping,
    // refuses the upgrade with an HTTP status, or ends the connection.
    void accept() { emit opened(); }
    void send(const QString& text) { emit textReceived(text); }
    void pong() { emit pongReceived(); }
    void refuse(int status) { emit refused(status); }
    void drop() { emit closed(); }

private:
    QUrl m_url;
    QByteArray m_cookie;
    qint64 m_startedAt;
    int m_pings = 0;
};

// The live transport for tests: records every connection started, on the
// scheduler's clock, and lets the test play the server.
class FakeLiveSocket : public LiveSocket {
    Q_OBJECT
public:
    LiveConnection* connectTo(const QUrl& url, const QByteArray& cookie) override;

    // Every connection started, oldest first; one the channel let go is null.
    const QList<QPointer<FakeLiveConnection>>& connections() const { return m_connections; }
    int attempts() const { return int(m_connections.size()); }
    // The newest connection, or null when none was started or it was let go.
    FakeLiveConnection* latest() const { return m_connections.isEmpty() ? nullptr : m_connections.last().data(); }

private:
    QList<QPointer<FakeLiveConnection>> m_connections;
};
