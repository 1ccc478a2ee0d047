#pragma once

#include "OutgoingResponse.h"

#include <QAbstractHttpServer>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QMap>

class RequestWorkers;

// The socket side: turns Qt HTTP Server requests into IncomingRequest, has a worker
// thread answer each one and writes the answers back on this thread, in the order
// the requests arrived on their connection. Every request is answered here, so
// Qt's own "missing handler" never runs.
class HttpFrontend : public QAbstractHttpServer {
    Q_OBJECT
public:
    // trustedProxies: peers whose X-Forwarded-For names the client.
    HttpFrontend(RequestWorkers& workers, QList<QHostAddress> trustedProxies, QObject* parent = nullptr);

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

    void deliver(QTcpSocket* socket, Ticket ticket, OutgoingResponse answer);
    static void write(const QHttpServerRequest& request, QTcpSocket* socket, const OutgoingResponse& answer);

    RequestWorkers& m_workers;
    const QList<QHostAddress> m_trustedProxies;
    QHash<QTcpSocket*, Pending> m_pending;
    quint64 m_connections = 0;
};
