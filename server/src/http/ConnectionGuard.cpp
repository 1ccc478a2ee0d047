#include "ConnectionGuard.h"
#include "ClientAddress.h"
#include "OutgoingResponse.h"
#include "StraightSocket.h"

#include <QTcpSocket>
#include <QUrl>

#include <memory>
#include <sys/socket.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QByteArray reason(int status)
{
    switch (status) {
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 411:
        return "Length Required";
    case 413:
        return "Payload Too Large";
    case 431:
        return "Request Header Fields Too Large";
    case 503:
        return "Service Unavailable";
    default:
        return "Error";
    }
}

QString pathOf(const QByteArray& target)
{
    return QUrl::fromEncoded(target).path();
}

} // namespace

ConnectionGuard::ConnectionGuard(QTcpSocket* socket, ConnectionLedger& ledger, quint64 id, const Settings& settings)
    : QObject(socket), m_socket(socket), m_ledger(ledger), m_id(id), m_settings(settings),
      m_behindProxy(ClientAddress::ofConnection(socket->peerAddress(), settings.trustedProxies).isEmpty())
{
    m_idle.setSingleShot(true);
    connect(&m_idle, &QTimer::timeout, this, [this] { m_socket->abort(); });
    connect(socket, &QTcpSocket::readyRead, this, &ConnectionGuard::received);
    // A long download is not idleness: every chunk sent counts as activity.
    connect(socket, &QTcpSocket::bytesWritten, this, [this] {
        restartTimer();
        updateIdle();
    });
    m_headStarted.start();
    restartTimer();
}

ConnectionGuard::~ConnectionGuard()
{
    if (m_liveId)
        m_settings.liveLedger->release(*m_liveId);
    else
        m_ledger.release(m_id);
}

void ConnectionGuard::followServerReads()
{
    // Connected after Qt's own slot: Qt may leave a pipelined request in the buffer and
    // signal readyRead again for it without new bytes; those must not be scanned twice.
    connect(m_socket, &QTcpSocket::readyRead, this, [this] { m_seenUnread = m_socket->bytesAvailable(); });
}

void ConnectionGuard::answered()
{
    --m_unanswered;
    updateIdle();
}

ConnectionGuard* ConnectionGuard::of(QTcpSocket* socket)
{
    return socket->findChild<ConnectionGuard*>(QString(), Qt::FindDirectChildrenOnly);
}

// Consumes heads from the front, and drops for good those that do not match. With GET /a and GET
// /b pending, asking for /b also discards /a; a request that matches nothing leaves the list
// empty.
std::optional<QByteArray> ConnectionGuard::takeRawQuery(const QByteArray& method, const QString& path)
{
    while (!m_pending.isEmpty()) {
        const RequestHead head = m_pending.takeFirst();
        if (head.method == method && pathOf(head.target) == path)
            return head.rawQuery();
    }
    return std::nullopt;
}

QByteArray ConnectionGuard::closingAnswer(const OutgoingResponse& response)
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reason(response.status) + "\r\n";
    out += "Content-Type: " + response.contentType + "\r\n";
    out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    return out + "Connection: close\r\n\r\n" + response.body;
}

void ConnectionGuard::refuse(QTcpSocket* socket, const OutgoingResponse& response)
{
    const QByteArray out = closingAnswer(response);
    // Qt HTTP Server must not parse what follows; whatever it has read so far is dropped.
    QObject::disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
    if (socket->isTransactionStarted())
        socket->commitTransaction();
    socket->write(out);
    // Closing while the client still sends its body would reset the connection and
    // could destroy the answer on its way. So the answer goes out, our side is shut
    // for writing, and the rest of the body is read and thrown away (never kept)
    // until the client closes, for a bounded time and amount.
    auto drained = std::make_shared<qint64>(0);
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, drained] {
        *drained += socket->skip(socket->bytesAvailable());
        if (*drained > MaxDrainBytes)
            socket->abort();
    });
    auto shutWhenSent = [socket] {
        if (socket->bytesToWrite() == 0 && socket->state() == QAbstractSocket::ConnectedState)
            ::shutdown(int(socket->socketDescriptor()), SHUT_WR);
    };
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, shutWhenSent);
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    QTimer::singleShot(DrainMilliseconds, socket, [socket] { socket->abort(); });
    socket->flush();
    shutWhenSent();
}

void ConnectionGuard::received()
{
    if (m_refused)
        return;
    if (m_idleInLedger) {
        m_idleInLedger = false;
        if (!m_ledger.busy(m_id)) {
            close(); // evicted just before this request came in: it must not run
            return;
        }
    }
    const qint64 available = m_socket->bytesAvailable();
    if (available > m_seenUnread)
        scan(m_socket->peek(available).sliced(m_seenUnread));
    m_seenUnread = available;
    if (!m_refused)
        restartTimer();
    updateIdle();
}

void ConnectionGuard::scan(const QByteArray& data)
{
    qsizetype at = 0;
    while (at < data.size() && !m_refused) {
        if (m_bodyLeft > 0) {
            const qsizetype take = qsizetype(std::min<qint64>(m_bodyLeft, data.size() - at));
            m_bodyLeft -= take;
            at += take;
            continue;
        }
        if (m_head.isEmpty() && !m_firstHead)
            m_headStarted.start();
        const qsizetype before = m_head.size();
        m_head += data.sliced(at, std::min<qsizetype>(data.size() - at, MaxHeadBytes + 1 - before));
        RequestHead head;
        qsizetype length = 0;
        switch (RequestHead::parse(m_head, MaxHeadBytes, &head, &length)) {
        case RequestHead::Status::Incomplete:
            at = data.size();
            break;
        case RequestHead::Status::TooLarge:
            refuseRequest(431, u"请求头过大（最多 %1 字节）"_s.arg(MaxHeadBytes));
            break;
        case RequestHead::Status::Malformed:
            refuseRequest(400, u"请求格式错误"_s);
            break;
        case RequestHead::Status::Complete:
            at += length - before;
            m_head.clear();
            m_firstHead = false;
            if (acceptHead(head))
                m_bodyLeft = head.contentLength;
            break;
        }
    }
}

bool ConnectionGuard::acceptHead(const RequestHead& head)
{
    if (head.chunked) {
        refuseRequest(411, u"请求须带 Content-Length，不接受分块传输"_s);
        return false;
    }
    if (head.webSocket) {
        handOver(head);
        return false;
    }
    const qint64 limit = m_settings.bodyLimit(head.method, pathOf(head.target));
    if (head.contentLength > limit) {
        refuseRequest(413, u"请求内容过大（最多 %1 字节）"_s.arg(limit));
        return false;
    }
    if (m_behindProxy && !m_ledger.assign(m_id, ClientAddress::of(m_socket->peerAddress(), head.forwardedFor,
                                                                  m_settings.trustedProxies))) {
        refuseRequest(503, u"此地址的连接过多，请稍后重试"_s);
        return false;
    }
    m_pending.append(head);
    ++m_unanswered;
    return true;
}

void ConnectionGuard::handOver(const RequestHead& head)
{
    if (!m_settings.liveLedger || pathOf(head.target) != m_settings.livePath) {
        refuseRequest(404, u"没有找到该地址"_s);
        return;
    }
    const QString address = ClientAddress::of(m_socket->peerAddress(), head.forwardedFor, m_settings.trustedProxies);
    quint64 liveId = 0;
    if (const ConnectionLedger::Admission admission = m_settings.liveLedger->admit(address, &liveId);
        admission != ConnectionLedger::Admission::Admitted) {
        refuseRequest(503, admission == ConnectionLedger::Admission::ServerFull ? u"服务器繁忙，请稍后重试"_s
                                                                                : u"此地址的连接过多，请稍后重试"_s);
        return;
    }
    // Qt's WebSocket server takes the connection over after this head: its silence is
    // the live channel's to judge (pings), and it no longer takes a request's place.
    m_ledger.release(m_id);
    m_liveId = liveId;
    m_refused = true;
    m_idle.stop();
    // From its 101 on it writes only small frames, now and then.
    if (auto* straight = qobject_cast<StraightSocket*>(m_socket))
        straight->writeStraight();
}

void ConnectionGuard::refuseRequest(int status, const QString& message)
{
    // Set before anything is written: the bytesWritten signals of the refusal reach restartTimer,
    // which would otherwise start the idle timer again.
    m_refused = true;
    m_idle.stop();
    refuse(m_socket, OutgoingResponse::refusal(message, status));
    qInfo("tessara-data-server: connection from %s refused before its body: %d",
          qPrintable(m_socket->peerAddress().toString()), status);
}

void ConnectionGuard::restartTimer()
{
    if (m_refused)
        return;
    const qint64 silence = qint64(m_settings.idleSeconds) * 1000;
    // A head must be complete within the head time, however slowly it trickles in.
    const bool inHead = m_bodyLeft == 0 && (m_firstHead || !m_head.isEmpty());
    const qint64 left =
        inHead ? std::min(silence, qint64(m_settings.headSeconds) * 1000 - m_headStarted.elapsed()) : silence;
    m_idle.start(int(std::max<qint64>(0, left)));
}

bool ConnectionGuard::isBetweenRequests() const
{
    return !m_refused && !m_firstHead && m_unanswered == 0 && m_head.isEmpty() && m_bodyLeft == 0 &&
           m_socket->bytesToWrite() == 0;
}

// Only a connection between requests may give its place to a newcomer: one that is
// sending or awaiting an answer never does.
void ConnectionGuard::updateIdle()
{
    if (m_idleInLedger || !isBetweenRequests())
        return;
    m_idleInLedger = true;
    // Queued: the ledger evicts on the newcomer's thread, this guard lives on its own.
    m_ledger.idle(m_id, [this] { QMetaObject::invokeMethod(this, &ConnectionGuard::close, Qt::QueuedConnection); });
}

void ConnectionGuard::close()
{
    m_refused = true;
    m_idle.stop();
    // Qt HTTP Server must not read a request that came in meanwhile.
    QObject::disconnect(m_socket, &QTcpSocket::readyRead, nullptr, nullptr);
    m_socket->abort();
}
