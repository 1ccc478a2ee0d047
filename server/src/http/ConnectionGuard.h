#pragma once

#include "ConnectionLedger.h"
#include "RequestHead.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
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
// time, or whose head takes longer than the head time (from its first byte, or from
// the connection's start for the first head), is closed. It holds the connection's
// place in the ledger: idle between requests, busy otherwise, under the address a
// trusted proxy names in each head. The raw request targets are kept so the query
// reaches the dispatcher exactly as sent. A WebSocket upgrade is let through only to
// the live channel's path, and only when the live ledger has room; from then on the
// connection holds a place there instead and the guard watches it no more.
class ConnectionGuard : public QObject {
    Q_OBJECT
public:
    using BodyLimit = std::function<qint64(const QByteArray& method, const QString& path)>;
    struct Settings {
        int idleSeconds = 30;
        int headSeconds = 10;
        BodyLimit bodyLimit;
        QList<QHostAddress> trustedProxies;
        // Where WebSocket upgrades to livePath are counted, apart from the requests.
        ConnectionLedger* liveLedger = nullptr;
        QString livePath;
    };

    // id: the connection's place in ledger, released when the guard goes.
    ConnectionGuard(QTcpSocket* socket, ConnectionLedger& ledger, quint64 id, const Settings& settings);
    ~ConnectionGuard() override;

    // Call once Qt HTTP Server reads from the socket: from then on the guard learns
    // after each read which bytes it has already seen.
    void followServerReads();
    // One answer of this connection was handed to the socket.
    void answered();

    // The guard of a socket the gate accepted, or null.
    static ConnectionGuard* of(QTcpSocket* socket);
    // The query, as sent, of the oldest request received with this method and path;
    // nullopt when there is none (then the caller falls back to Qt's parsed address).
    std::optional<QByteArray> takeRawQuery(const QByteArray& method, const QString& path);
    // Writes response with "Connection: close" and closes the socket after it.
    static void refuse(QTcpSocket* socket, const OutgoingResponse& response);
    // The bytes refuse() writes.
    static QByteArray closingAnswer(const OutgoingResponse& response);

    static constexpr qsizetype MaxHeadBytes = 16 * 1024;
    // How much of a refused body is read and dropped before the connection is reset.
    static constexpr qint64 MaxDrainBytes = 32 * 1024 * 1024;
    static constexpr int DrainMilliseconds = 5000;

private:
    void received();
    void scan(const QByteArray& data);
    bool acceptHead(const RequestHead& head);
    void handOver(const RequestHead& head);
    void refuseRequest(int status, const QString& message);
    void restartTimer();
    bool isBetweenRequests() const;
    void updateIdle();
    void close();

    QTcpSocket* m_socket;
    ConnectionLedger& m_ledger;
    const quint64 m_id;
    const Settings m_settings;
    bool m_behindProxy;
    QTimer m_idle;
    QElapsedTimer m_headStarted;
    qint64 m_seenUnread = 0; // bytes at the front of the socket's buffer already scanned
    QByteArray m_head;       // bytes of a head still being received
    qint64 m_bodyLeft = 0;   // body bytes of the current request still to come
    bool m_refused = false;  // answered here; nothing more is looked at
    bool m_firstHead = true; // no head complete yet: its time runs from the start
    int m_unanswered = 0;    // requests received whose answer is not written yet
    bool m_idleInLedger = false;
    std::optional<quint64> m_liveId; // its place in the live ledger, once upgraded
    QList<RequestHead> m_pending;
};
