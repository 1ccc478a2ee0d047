#pragma once

#include "ConnectionLedger.h"

#include <QHostAddress>
#include <QList>
#include <QString>
#include <memory>

class LiveService;
class QThread;
class RequestWorkers;

// The threads that read requests from and write answers to the connections, each
// with its own listening socket on the one port and its own HttpFrontend, so that
// socket work is spread over cores like the requests' work (RequestWorkers).
class ServingThreads {
public:
    struct Limits {
        int maxConnections = 512; // over all the threads together
        int maxPerAddress = 32;
        // Live channel connections, counted apart: they stay open all session long.
        int maxLive = 20000;
        int maxLivePerAddress = 8;
        int idleSeconds = 30;
        int headSeconds = 10;
        QList<QHostAddress> trustedProxies;
    };

    explicit ServingThreads(Limits limits);
    // Stops accepting and closes the connections before the workers go.
    ~ServingThreads();

    ServingThreads(const ServingThreads&) = delete;
    ServingThreads& operator=(const ServingThreads&) = delete;

    // Opens `count` listening sockets on address:port (port 0: one free port for all).
    bool listen(const QHostAddress& address, quint16 port, int count, QString* error);
    // Starts serving on the sockets listen() opened, answering with `workers`; the
    // live channel's connections go to `live`.
    void start(RequestWorkers& workers, const LiveService& live);
    quint16 port() const { return m_port; }

private:
    struct Serving;

    Limits m_limits;
    ConnectionLedger m_ledger;
    ConnectionLedger m_liveLedger;
    QList<int> m_sockets;
    QList<std::shared_ptr<Serving>> m_threads;
    quint16 m_port = 0;
};
