#include "HttpFrontend.h"
#include "IncomingRequest.h"
#include "OutgoingResponse.h"
#include "RequestWorkers.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QHttpServerResponse>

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

IncomingRequest convert(const QHttpServerRequest& request)
{
    IncomingRequest incoming;
    incoming.method = methodName(request.method());
    incoming.path = request.url().path();
    incoming.rawQuery = request.url().query(QUrl::FullyEncoded).toUtf8();
    incoming.headers = request.headers();
    incoming.body = request.body();
    return incoming;
}

} // namespace

HttpFrontend::HttpFrontend(RequestWorkers& workers, QObject* parent) : QAbstractHttpServer(parent), m_workers(workers)
{
}

bool HttpFrontend::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    auto entry = m_pending.find(socket);
    if (entry == m_pending.end()) {
        entry = m_pending.insert(socket, Pending{&request, ++m_connections});
        connect(socket, &QObject::destroyed, this, [this, socket] { m_pending.remove(socket); });
    }
    const Ticket ticket{entry->connection, entry->nextNumber++};
    m_workers.answer(convert(request)).then(this, [this, socket, ticket](OutgoingResponse answer) {
        deliver(socket, ticket, std::move(answer));
    });
    return true;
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
    while (!entry->ready.isEmpty() && entry->ready.firstKey() == entry->nextToWrite) {
        const OutgoingResponse next = entry->ready.take(entry->nextToWrite);
        ++entry->nextToWrite;
        if (socket->state() == QAbstractSocket::ConnectedState)
            write(*entry->request, socket, next);
    }
}

void HttpFrontend::write(const QHttpServerRequest& request, QTcpSocket* socket, const OutgoingResponse& answer)
{
    QHttpServerResponse response(answer.contentType, answer.body,
                                 static_cast<QHttpServerResponse::StatusCode>(answer.status));
    for (const auto& [name, value] : answer.headers)
        response.addHeader(name, value);
    response.write(makeResponder(request, socket));
}

void HttpFrontend::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
}
