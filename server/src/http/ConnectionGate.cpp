#include "ConnectionGate.h"
#include "OutgoingResponse.h"

#include <QTcpSocket>

using namespace Qt::Literals::StringLiterals;

ConnectionGate::ConnectionGate(int maxConnections, int idleSeconds, ConnectionGuard::BodyLimit bodyLimit,
                               QObject* parent)
    : QTcpServer(parent), m_maxConnections(maxConnections), m_idleSeconds(idleSeconds),
      m_bodyLimit(std::move(bodyLimit))
{
}

void ConnectionGate::incomingConnection(qintptr descriptor)
{
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    if (m_open >= m_maxConnections) {
        qWarning("tessara-data-server: %d connections open, refusing one more", m_open);
        ConnectionGuard::refuse(socket, OutgoingResponse::refusal(u"服务器繁忙，请稍后重试"_s, 503));
        return;
    }
    ++m_open;
    connect(socket, &QObject::destroyed, this, [this] { --m_open; });
    new ConnectionGuard(socket, m_idleSeconds, m_bodyLimit);
    addPendingConnection(socket);
}
