#pragma once

#include "ConnectionGuard.h"

#include <QTcpServer>

// The listening socket in front of Qt HTTP Server. It accepts at most a fixed number
// of open connections (beyond that it answers 503 and closes) and puts a
// ConnectionGuard on each one before handing it on.
class ConnectionGate : public QTcpServer {
    Q_OBJECT
public:
    ConnectionGate(int maxConnections, int idleSeconds, ConnectionGuard::BodyLimit bodyLimit,
                   QObject* parent = nullptr);

    int openConnections() const { return m_open; }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    int m_maxConnections;
    int m_idleSeconds;
    ConnectionGuard::BodyLimit m_bodyLimit;
    int m_open = 0;
};
