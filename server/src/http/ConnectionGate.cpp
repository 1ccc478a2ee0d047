#include "ConnectionGate.h"
#include "ClientAddress.h"
#include "OutgoingResponse.h"
#include "StraightSocket.h"

#include <QTcpSocket>

#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QHostAddress peerOf(qintptr descriptor)
{
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    if (::getpeername(int(descriptor), reinterpret_cast<sockaddr*>(&peer), &length) != 0)
        return {};
    return QHostAddress(reinterpret_cast<const sockaddr*>(&peer));
}

} // namespace

ConnectionGate::ConnectionGate(ConnectionLedger& ledger, ConnectionGuard::Settings settings, QObject* parent)
    : QTcpServer(parent), m_ledger(ledger), m_settings(std::move(settings))
{
}

void ConnectionGate::incomingConnection(qintptr descriptor)
{
    // Admitted or refused before any socket object is made: refusing must stay cheap
    // when one client opens thousands of connections.
    const QString address = ClientAddress::ofConnection(peerOf(descriptor), m_settings.trustedProxies);
    quint64 id = 0;
    if (const ConnectionLedger::Admission admission = m_ledger.admit(address, &id);
        admission != ConnectionLedger::Admission::Admitted) {
        refuse(descriptor, address, admission == ConnectionLedger::Admission::ServerFull);
        return;
    }
    auto* socket = new StraightSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        m_ledger.release(id);
        delete socket;
        ::close(int(descriptor));
        return;
    }
    auto* guard = new ConnectionGuard(socket, m_ledger, id, m_settings);
    addPendingConnection(socket); // Qt HTTP Server connects its reading slot here
    guard->followServerReads();
}

void ConnectionGate::refuse(qintptr descriptor, const QString& address, bool serverFull)
{
    qWarning("tessara-data-server: refusing a connection from %s: %s",
             address.isEmpty() ? "a trusted proxy" : qPrintable(address),
             serverFull ? "the server is full" : "its address has used its share");
    const OutgoingResponse answer =
        OutgoingResponse::refusal(serverFull ? u"服务器繁忙，请稍后重试"_s : u"此地址的连接过多，请稍后重试"_s, 503);
    // A client that has sent nothing yet gets the answer and the close at once; bytes it
    // sends later cannot reset the answer away, which has arrived before them.
    int received = -1;
    if (::ioctl(int(descriptor), FIONREAD, &received) == 0 && received == 0) {
        const QByteArray bytes = ConnectionGuard::closingAnswer(answer);
        ::send(int(descriptor), bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
        ::close(int(descriptor));
        return;
    }
    // Else its request is being read: the answer goes out and the rest is drained.
    auto* socket = new QTcpSocket(this);
    if (socket->setSocketDescriptor(descriptor)) {
        ConnectionGuard::refuse(socket, answer);
        return;
    }
    delete socket;
    ::close(int(descriptor));
}
