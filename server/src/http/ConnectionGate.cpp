#include "ConnectionGate.h"
#include "ClientAddress.h"
#include "OutgoingResponse.h"

#include <QTcpSocket>

using namespace Qt::Literals::StringLiterals;

ConnectionGate::ConnectionGate(ConnectionLedger& ledger, ConnectionGuard::Settings settings, QObject* parent)
    : QTcpServer(parent), m_ledger(ledger), m_settings(std::move(settings))
{
}

void ConnectionGate::incomingConnection(qintptr descriptor)
{
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    auto* guard = new ConnectionGuard(socket, m_ledger, m_settings);
    const QString address = ClientAddress::ofConnection(socket->peerAddress(), m_settings.trustedProxies);
    const ConnectionLedger::Admission admission = guard->admit(address);
    if (admission == ConnectionLedger::Admission::Admitted) {
        addPendingConnection(socket); // Qt HTTP Server connects its reading slot here
        guard->followServerReads();
        return;
    }
    delete guard;
    const bool serverFull = admission == ConnectionLedger::Admission::ServerFull;
    qWarning("tessara-data-server: refusing a connection from %s: %s", qPrintable(address),
             serverFull ? "the server is full" : "its address has used its share");
    ConnectionGuard::refuse(
        socket,
        OutgoingResponse::refusal(serverFull ? u"服务器繁忙，请稍后重试"_s : u"此地址的连接过多，请稍后重试"_s, 503));
}
