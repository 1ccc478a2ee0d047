/*
 * Keeps the live WebSockets of signed-in doctors and sends them their events. A connection passes
 * through two steps: admit() checks the session cookie and notes the doctor under the peer's
 * address and port, and adopt() finds that note once the handshake is done and makes the socket a
 * listener. From then on deliver() sends it new events, and keepAlive() pings it or drops it.
 * m_listeners and m_byDoctor must hold the same sockets; adopt() and forget() change them
 * together.
 */
#include "LiveConnections.h"
#include "LiveEventLog.h"
#include "LiveFeed.h"
#include "LiveService.h"
#include "core/DatabaseError.h"
#include "core/Sessions.h"
#include "http/IncomingRequest.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QWebSocket>

using namespace Qt::Literals::StringLiterals;

namespace {

QString hello(qint64 seq)
{
    return QString::fromUtf8(
        QJsonDocument(QJsonObject{{u"kind"_s, u"hello"_s}, {u"seq"_s, seq}}).toJson(QJsonDocument::Compact));
}

// An admission whose handshake never completed is dropped after this.
constexpr qint64 HandshakeMilliseconds = 10000;

} // namespace

LiveConnections::LiveConnections(const LiveService& service, QObject* parent) : QObject(parent), m_service(service)
{
    connect(service.feed(), &LiveFeed::arrived, this, &LiveConnections::deliver);
    // Often enough that a silent connection goes soon after its timeout, not a whole
    // ping interval later.
    const int shortest = std::min(service.settings().pingSeconds, service.settings().timeoutSeconds);
    connect(&m_keepAlive, &QTimer::timeout, this, &LiveConnections::keepAlive);
    // With a ping of 30 and a timeout of 10 this ticks every 2 seconds. Below 5 seconds the
    // division gives 0, hence the minimum of 1.
    m_keepAlive.start(std::max(1, shortest / 5) * 1000);
}

LiveConnections::~LiveConnections()
{
    for (QWebSocket* socket : findChildren<QWebSocket*>(QString(), Qt::FindDirectChildrenOnly)) {
        // Otherwise closing could call forget() on an object that is being destroyed. The flush
        // below is there because the event loop may not get to write the close frame any more.
        socket->disconnect(this);
        socket->close(QWebSocketProtocol::CloseCodeGoingAway, u"server stopping"_s);
        socket->flush();
    }
}

QString LiveConnections::peerKey(const QString& address, quint16 port)
{
    return address + u'#' + QString::number(port);
}

LiveConnections::Admission LiveConnections::admit(const IncomingRequest& request, const QTcpSocket& socket)
{
    std::optional<qint64> doctor;
    try {
        doctor = m_service.sessions().doctorFor(request.cookie(Sessions::CookieName));
    } catch (const DatabaseError& error) {
        qWarning("tessara-data-server: live sign-in not checked: %s", error.what());
        return Admission::StoreFailed;
    }
    if (!doctor)
        return Admission::NoSession;
    // Replaces a leftover note from an earlier connection with the same address and port.
    Expected& expected = m_expected[peerKey(socket.peerAddress().toString(), socket.peerPort())];
    expected.doctor = *doctor;
    expected.since.start();
    return Admission::Admitted;
}

void LiveConnections::adopt(std::unique_ptr<QWebSocket> owned)
{
    QWebSocket* socket = owned.release();
    socket->setParent(this);
    // Connected before the checks below, so a socket they close is deleted through forget() as
    // well.
    connect(socket, &QWebSocket::disconnected, this, [this, socket] { forget(socket); });
    const auto expected = m_expected.constFind(peerKey(socket->peerAddress().toString(), socket->peerPort()));
    if (expected == m_expected.constEnd()) {
        socket->close(QWebSocketProtocol::CloseCode(RefusedCode), u"not signed in"_s);
        return;
    }
    const qint64 doctor = expected->doctor;
    // A note admits one socket only. The doctor is copied first because erasing ends the iterator.
    m_expected.erase(expected);
    qint64 newest = 0;
    try {
        newest = LiveEventLog::newest(m_service.db(), doctor);
    } catch (const DatabaseError& error) {
        qWarning("tessara-data-server: live hello not read: %s", error.what());
        socket->close(QWebSocketProtocol::CloseCodeAbnormalDisconnection, u"try again later"_s);
        return;
    }
    Listener& listener = m_listeners[socket];
    listener.doctor = doctor;
    listener.told = newest;
    listener.sincePong.start();
    listener.sincePing.start();
    m_byDoctor.insert(doctor, socket);
    connect(socket, &QWebSocket::pong, this, [this, socket] {
        if (const auto found = m_listeners.find(socket); found != m_listeners.end())
            found->sincePong.restart();
    });
    // Read on this thread, where the events are delivered: every event heard from now
    // on reaches it, but one committed before the read, which the feed may pass on
    // only now, is in the hello's number already and is not sent.
    socket->sendTextMessage(hello(newest));
}

void LiveConnections::deliver(qint64 doctor, qint64 seq, const QByteArray& frame)
{
    const auto [from, to] = m_byDoctor.equal_range(doctor);
    if (from == to)
        return;
    const QString text = QString::fromUtf8(frame);
    for (auto socket = from; socket != to; ++socket) {
        qint64& told = m_listeners[*socket].told;
        // With told at 41, event 41 is skipped, 42 is sent and told becomes 42.
        if (seq <= told)
            continue;
        told = seq;
        (*socket)->sendTextMessage(text);
    }
}

void LiveConnections::keepAlive()
{
    const qint64 timeout = qint64(m_service.settings().timeoutSeconds) * 1000;
    const qint64 interval = qint64(m_service.settings().pingSeconds) * 1000;
    QList<QWebSocket*> silent;
    for (auto listener = m_listeners.begin(); listener != m_listeners.end(); ++listener) {
        // sincePong was started at adoption, so a client that never answers a ping is dropped too.
        if (listener->sincePong.elapsed() >= timeout) {
            silent.append(listener.key());
        } else if (listener->sincePing.elapsed() >= interval) {
            listener->sincePing.restart();
            listener.key()->ping();
        }
    }
    // Apart: aborting one calls forget(), which changes the listeners.
    for (QWebSocket* socket : std::as_const(silent))
        socket->abort();
    forgetStaleAdmissions();
}

void LiveConnections::forgetStaleAdmissions()
{
    // Removes the notes of clients that were admitted but never came to adopt().
    m_expected.removeIf([](const auto& entry) { return entry.value().since.elapsed() > HandshakeMilliseconds; });
}

void LiveConnections::forget(QWebSocket* socket)
{
    if (const auto listener = m_listeners.constFind(socket); listener != m_listeners.constEnd()) {
        m_byDoctor.remove(listener->doctor, socket);
        m_listeners.erase(listener);
    }
    // This runs inside the socket's own disconnected signal, so the socket must not be deleted at
    // once. A refused one has no listener entry and is only deleted.
    socket->deleteLater();
}
