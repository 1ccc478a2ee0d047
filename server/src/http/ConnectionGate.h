#pragma once

#include "ConnectionGuard.h"

#include <QTcpServer>

class ConnectionLedger;

// The listening socket in front of Qt HTTP Server. It takes a place in the ledger
// for each connection (when there is none, it answers 503 and closes) and puts a
// ConnectionGuard on it before handing it on. The gates of all serving threads
// share one ledger, so its limits hold for the whole server.
class ConnectionGate : public QTcpServer {
    Q_OBJECT
public:
    ConnectionGate(ConnectionLedger& ledger, ConnectionGuard::Settings settings, QObject* parent = nullptr);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void refuse(qintptr descriptor, const QString& address, bool serverFull);

    ConnectionLedger& m_ledger;
    const ConnectionGuard::Settings m_settings;
};
