#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QMultiHash>
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>

class IncomingRequest;
class LiveService;
class QTcpSocket;
class QWebSocket;

// The live connections of one serving thread. An upgrade request is checked with its
// session cookie before Qt upgrades it (admit); the WebSocket Qt then makes of that
// connection gets a hello with the doctor's newest event number, then every event of
// that doctor the feed hears. It is pinged every ping interval and closed when no pong
// came for the timeout.
class LiveConnections : public QObject {
    Q_OBJECT
public:
    enum class Admission { Admitted, NoSession, StoreFailed };

    explicit LiveConnections(const LiveService& service, QObject* parent = nullptr);
    // Closes every connection with "going away": the server stops.
    ~LiveConnections() override;

    // Reads the store, on this thread: the answer must be known before Qt upgrades.
    Admission admit(const IncomingRequest& request, const QTcpSocket& socket);
    void adopt(std::unique_ptr<QWebSocket> socket);

    // Closes a WebSocket whose doctor is not known (never admitted): no frame before it.
    static constexpr int RefusedCode = 4401;

private:
    struct Listener {
        qint64 doctor = 0;
        qint64 told = 0; // the newest event number it has been sent (the hello's at first)
        QElapsedTimer sincePong;
        QElapsedTimer sincePing;
    };
    struct Expected {
        qint64 doctor = 0;
        QElapsedTimer since;
    };

    static QString peerKey(const QString& address, quint16 port);
    void deliver(qint64 doctor, qint64 seq, const QByteArray& frame);
    void keepAlive();
    void forgetStaleAdmissions();
    void forget(QWebSocket* socket);

    const LiveService& m_service;
    // Admitted connections whose WebSocket has not come yet, by peer address and port.
    QHash<QString, Expected> m_expected;
    QHash<QWebSocket*, Listener> m_listeners;
    QMultiHash<qint64, QWebSocket*> m_byDoctor;
    QTimer m_keepAlive;
};
