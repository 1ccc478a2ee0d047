#pragma once

#include "ConnectionGuard.h"

#include <QTcpServer>
#include <atomic>

// The listening socket in front of Qt HTTP Server. It accepts at most a fixed number
// of open connections (beyond that it answers 503 and closes) and puts a
// ConnectionGuard on each one before handing it on. The gates of all serving
// threads share one count, so the cap holds for the whole server.
class ConnectionGate : public QTcpServer {
    Q_OBJECT
public:
    ConnectionGate(std::atomic<int>& openConnections, int maxConnections, int idleSeconds,
                   ConnectionGuard::BodyLimit bodyLimit, QObject* parent = nullptr);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    int m_maxConnections;
    int m_idleSeconds;
    ConnectionGuard::BodyLimit m_bodyLimit;
    std::atomic<int>& m_open;
};
