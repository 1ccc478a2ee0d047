#include "ConnectionGate.h"
#include "OutgoingResponse.h"

#include <QTcpSocket>

using namespace Qt::Literals::StringLiterals;

ConnectionGate::ConnectionGate(std::atomic<int>& openConnections, int maxConnections, int idleSeconds,
                               ConnectionGuard::BodyLimit bodyLimit, QObject* parent)
    : QTcpServer(parent), m_maxConnections(maxConnections), m_idleSeconds(idleSeconds),
      m_bodyLimit(std::move(bodyLimit)), m_open(openConnections)
{
}

void ConnectionGate::incomingConnection(qintptr descriptor)
{
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    // Counted first, so gates on other threads accepting at the same moment see it.
    if (const int open = m_open.fetch_add(1); open >= m_maxConnections) {
        m_open.fetch_sub(1);
        qWarning("tessara-data-server: %d connections open, refusing one more", open);
        ConnectionGuard::refuse(socket, OutgoingResponse::refusal(u"服务器繁忙，请稍后重试"_s, 503));
        return;
    }
    // Not through `this`: a socket may outlive its gate while the server shuts down.
    connect(socket, &QObject::destroyed, [&open = m_open] { open.fetch_sub(1); });
    new ConnectionGuard(socket, m_idleSeconds, m_bodyLimit);
    addPendingConnection(socket);
}
