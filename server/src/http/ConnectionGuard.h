#pragma once

#include "RequestHead.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QTimer>
#include <functional>
#include <optional>

class OutgoingResponse;
class QTcpSocket;

// Watches one connection in front of Qt HTTP Server: it sees every received byte
// first (its readyRead slot is connected before Qt's) and only peeks, so Qt still
// reads everything. A head that is too large or malformed, a chunked body, or a
// Content-Length above what the request's path accepts is answered here and the
// connection closed, before the body is buffered. A connection silent for the idle
// time, or whose head takes longer than that, is closed. The raw request targets
// are kept so the query reaches the dispatcher exactly as sent.
class ConnectionGuard : public QObject {
    Q_OBJECT
public:
    using BodyLimit = std::function<qint64(const QByteArray& method, const QString& path)>;

    ConnectionGuard(QTcpSocket* socket, int idleSeconds, BodyLimit bodyLimit);

    // The guard of a socket the gate accepted, or null.
    static ConnectionGuard* of(QTcpSocket* socket);
    // The query, as sent, of the oldest request received with this method and path;
    // nullopt when there is none (then the caller falls back to Qt's parsed address).
    std::optional<QByteArray> takeRawQuery(const QByteArray& method, const QString& path);
    // Writes response with "Connection: close" and closes the socket after it.
    static void refuse(QTcpSocket* socket, const OutgoingResponse& response);

    static constexpr qsizetype MaxHeadBytes = 16 * 1024;
    // How much of a refused body is read and dropped before the connection is reset.
    static constexpr qint64 MaxDrainBytes = 32 * 1024 * 1024;
    static constexpr int DrainMilliseconds = 5000;

private:
    void received();
    void scan(const QByteArray& data);
    bool acceptHead(const RequestHead& head);
    void refuseRequest(int status, const QString& message);
    void restartTimer();

    QTcpSocket* m_socket;
    int m_idleMs;
    BodyLimit m_bodyLimit;
    QTimer m_idle;
    QElapsedTimer m_headStarted;
    QByteArray m_head;      // bytes of a head still being received
    qint64 m_bodyLeft = 0;  // body bytes of the current request still to come
    bool m_refused = false; // answered here; nothing more is looked at
    QList<RequestHead> m_pending;
};
