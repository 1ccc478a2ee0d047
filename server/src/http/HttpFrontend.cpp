/*
 * Carries requests from Qt HTTP Server to the workers and brings the answers back to the
 * frontend's own thread. handleRequest() converts a request, gives it a ticket and returns without
 * waiting; when the work ends, a continuation queues deliver(), which writes a connection's
 * answers in the order of its requests. The mailbox, shared with those continuations, tells them
 * under its mutex whether the frontend still exists. WebSocket upgrades take another path: they
 * are admitted or refused on the spot, and an upgraded socket goes to the live connections.
 */
#include "HttpFrontend.h"
#include "ClientAddress.h"
#include "ConnectionGuard.h"
#include "IncomingRequest.h"
#include "OutgoingResponse.h"
#include "RequestWorkers.h"
#include "live/LiveConnections.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QHttpServerResponse>
#include <QPointer>
#include <QTcpSocket>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

QString methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get:
        return u"GET"_s;
    case QHttpServerRequest::Method::Put:
        return u"PUT"_s;
    case QHttpServerRequest::Method::Delete:
        return u"DELETE"_s;
    case QHttpServerRequest::Method::Post:
        return u"POST"_s;
    case QHttpServerRequest::Method::Head:
        return u"HEAD"_s;
    case QHttpServerRequest::Method::Options:
        return u"OPTIONS"_s;
    case QHttpServerRequest::Method::Patch:
        return u"PATCH"_s;
    case QHttpServerRequest::Method::Connect:
        return u"CONNECT"_s;
    case QHttpServerRequest::Method::Trace:
        return u"TRACE"_s;
    default:
        return u"UNKNOWN"_s;
    }
}

QByteArray forwardedFor(const QHttpServerRequest& request)
{
    // A request may carry this header several times; joined with commas, the lines read as one
    // list, and ClientAddress::of() starts at its right end.
    QByteArrayList hops;
    for (const auto& [name, value] : request.headers()) {
        if (name.compare("X-Forwarded-For", Qt::CaseInsensitive) == 0)
            hops.append(value);
    }
    return hops.join(',');
}

IncomingRequest convert(const QHttpServerRequest& request, QTcpSocket* socket,
                        const QList<QHostAddress>& trustedProxies)
{
    IncomingRequest incoming;
    incoming.method = methodName(request.method());
    incoming.path = request.url().path();
    // QUrl repairs broken escapes (%G1 becomes %25G1); the scripts must see what was sent.
    ConnectionGuard* guard = ConnectionGuard::of(socket);
    // takeRawQuery() uses up the guard's record of this request and of older ones before it, so
    // convert() must run once per request. The guard records no head for an upgrade, whose query
    // comes from Qt's URL.
    const std::optional<QByteArray> sent =
        guard ? guard->takeRawQuery(incoming.method.toLatin1(), incoming.path) : std::nullopt;
    incoming.rawQuery = sent ? *sent : request.url().query(QUrl::FullyEncoded).toUtf8();
    incoming.headers = request.headers();
    incoming.body = request.body();
    incoming.clientAddress = ClientAddress::of(socket->peerAddress(), forwardedFor(request), trustedProxies);
    return incoming;
}

// The finished answer; a failure of the work behind it becomes a 500.
OutgoingResponse resultOf(const QFuture<OutgoingResponse>& done)
{
    try {
        return done.result();
    } catch (const std::exception& error) {
        qWarning("tessara-data-server: answer failed: %s", error.what());
    } catch (...) {
        qWarning("tessara-data-server: answer failed");
    }
    return OutgoingResponse::refusal(u"服务器内部错误，请稍后重试"_s, 500);
}

} // namespace

HttpFrontend::HttpFrontend(RequestWorkers& workers, QList<QHostAddress> trustedProxies, const LiveService& live,
                           QObject* parent)
    : QAbstractHttpServer(parent), m_workers(workers), m_trustedProxies(std::move(trustedProxies)),
      m_live(new LiveConnections(live, this))
{
    m_mailbox->frontend = this;
    connect(this, &QAbstractHttpServer::newWebSocketConnection, this, [this] {
        while (hasPendingWebSocketConnections())
            m_live->adopt(nextPendingWebSocketConnection());
    });
}

HttpFrontend::~HttpFrontend()
{
    // Waits for a worker that is just queueing an answer; later ones find null and drop theirs.
    // Calls already queued are discarded by Qt together with this object.
    const std::lock_guard lock(m_mailbox->mutex);
    m_mailbox->frontend = nullptr;
}

bool HttpFrontend::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    // Qt asks here before it upgrades (the guard has let only the live channel's through).
    if (request.value("upgrade").compare("websocket", Qt::CaseInsensitive) == 0)
        return admitLive(request, socket);
    auto entry = m_pending.find(socket);
    if (entry == m_pending.end()) {
        // Made at a connection's first request and shared by its later ones. deliver() uses the
        // request pointer after this call has returned, so it must stay valid as long as the
        // entry.
        entry = m_pending.insert(socket, Pending{&request, ++m_connections});
        connect(socket, &QObject::destroyed, this, [this, socket] { m_pending.remove(socket); });
    }
    // Numbers follow arrival, the order in which HTTP/1.1 wants the answers, whichever worker
    // finishes first.
    const Ticket ticket{entry->connection, entry->nextNumber++};
    // Not .then(this, …): that reads a pointer to this frontend on the worker's thread
    // while this thread may be destroying it.
    m_workers.answer(convert(request, socket, m_trustedProxies))
        .then([mailbox = m_mailbox, socket, ticket](const QFuture<OutgoingResponse>& done) {
            // The continuation takes the future rather than its value, so it runs for failed work
            // too and the client still gets an answer.
            OutgoingResponse answer = resultOf(done);
            const std::lock_guard lock(mailbox->mutex);
            // The lock is held until the call is queued, so the frontend cannot be destroyed
            // between this test and its use.
            if (HttpFrontend* frontend = mailbox->frontend)
                QMetaObject::invokeMethod(
                    frontend,
                    [frontend, socket, ticket, answer = std::move(answer)]() mutable {
                        frontend->deliver(socket, ticket, std::move(answer));
                    },
                    Qt::QueuedConnection);
        });
    return true;
}

bool HttpFrontend::admitLive(const QHttpServerRequest& request, QTcpSocket* socket)
{
    const LiveConnections::Admission admission = m_live->admit(convert(request, socket, m_trustedProxies), *socket);
    if (admission == LiveConnections::Admission::Admitted) {
        // Qt disconnects everything from the socket as it upgrades, our hint that it
        // is gone too: an entry left of earlier requests would outlive it.
        m_pending.remove(socket);
        return true;
    }
    write(request, socket,
          admission == LiveConnections::Admission::NoSession
              ? OutgoingResponse::refusal(u"请先登录"_s, 401)
              : OutgoingResponse::refusal(u"服务器内部错误，请稍后重试"_s, 503));
    // The refusal is already written, but returning false makes Qt call missingHandler(); this
    // mark keeps it from adding a 404.
    m_refusedUpgrades.insert(socket);
    return false;
}

void HttpFrontend::deliver(QTcpSocket* socket, Ticket ticket, OutgoingResponse answer)
{
    // The client may have hung up meanwhile, and a new connection may have the same
    // socket address: the answer belongs to the connection that asked.
    const auto entry = m_pending.find(socket);
    if (entry == m_pending.end() || entry->connection != ticket.connection)
        return;
    const quint64 number = ticket.number;
    entry->ready.insert(number, std::move(answer));
    // An early answer waits in ready. With 5 next to write, 6 finishing first is stored and the
    // loop does not run; when 5 comes, both are written in turn.
    while (!entry->ready.isEmpty() && entry->ready.firstKey() == entry->nextToWrite) {
        const OutgoingResponse next = entry->ready.take(entry->nextToWrite);
        ++entry->nextToWrite;
        // A closed socket gets nothing, but the turn still moves on past this answer.
        if (socket->state() != QAbstractSocket::ConnectedState)
            continue;
        write(*entry->request, socket, next);
        // The guard counts open requests; once none is left it may offer the connection's place to
        // a newcomer.
        if (ConnectionGuard* guard = ConnectionGuard::of(socket))
            guard->answered();
    }
}

void HttpFrontend::write(const QHttpServerRequest& request, QTcpSocket* socket, const OutgoingResponse& answer)
{
    QHttpServerResponse response(answer.contentType, answer.body,
                                 static_cast<QHttpServerResponse::StatusCode>(answer.status));
    for (const auto& [name, value] : answer.headers)
        response.addHeader(name, value);
    // Uploaded bytes and page texts are data: no browser may guess them into markup or script.
    response.addHeader("X-Content-Type-Options", "nosniff");
    response.write(makeResponder(request, socket));
}

void HttpFrontend::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    // remove() both tests and clears the mark, so a later request at the same socket address is
    // not silenced by it.
    if (m_refusedUpgrades.remove(socket))
        return;
    write(request, socket, OutgoingResponse::bytes({}, "text/plain; charset=utf-8", 404));
}
