#pragma once

#include "OutgoingResponse.h"

#include <QAbstractHttpServer>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QSet>

#include <memory>
#include <mutex>

class LiveConnections;
class LiveService;
class RequestWorkers;

// The socket side: turns Qt HTTP Server requests into IncomingRequest, has a worker
// thread answer each one and writes the answers back on this thread, in the order
// the requests arrived on their connection. Every request is answered here, so
// Qt's own "missing handler" never runs.
class HttpFrontend : public QAbstractHttpServer {
    Q_OBJECT
public:
    // trustedProxies: peers whose X-Forwarded-For names the client. live: where the
    // WebSocket upgrades go (the connection guard lets only the live channel's through).
    HttpFrontend(RequestWorkers& workers, QList<QHostAddress> trustedProxies, const LiveService& live,
                 QObject* parent = nullptr);
    ~HttpFrontend() override;

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    // Answers of one connection that are ready before an earlier one.
    struct Pending {
        const QHttpServerRequest* request = nullptr; // Qt keeps one per socket, as long as the socket
        quint64 connection = 0;
        quint64 nextToWrite = 0;
        quint64 nextNumber = 0;
        QMap<quint64, OutgoingResponse> ready;
    };

    struct Ticket {
        quint64 connection;
        quint64 number; // in the order of the connection's requests
    };

    // A WebSocket upgrade: true lets Qt upgrade it; else it was answered here.
    bool admitLive(const QHttpServerRequest& request, QTcpSocket* socket);
    void deliver(QTcpSocket* socket, Ticket ticket, OutgoingResponse answer);
    static void write(const QHttpServerRequest& request, QTcpSocket* socket, const OutgoingResponse& answer);

    // Where a worker hands a finished answer: this frontend until it is destroyed. At
    // a stop the frontends go first, while answers may still be finishing.
    struct Mailbox {
        std::mutex mutex;
        HttpFrontend* frontend = nullptr;
    };

    RequestWorkers& m_workers;
    const std::shared_ptr<Mailbox> m_mailbox = std::make_shared<Mailbox>();
    const QList<QHostAddress> m_trustedProxies;
    QHash<QTcpSocket*, Pending> m_pending;
    LiveConnections* m_live;
    QSet<QTcpSocket*> m_refusedUpgrades; // answered here; Qt calls missingHandler for them next
    quint64 m_connections = 0;
};
