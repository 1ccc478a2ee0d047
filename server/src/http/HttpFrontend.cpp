#include "HttpFrontend.h"
#include "ConnectionGuard.h"
#include "IncomingRequest.h"
#include "OutgoingResponse.h"
#include "RequestDispatcher.h"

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

IncomingRequest convert(const QHttpServerRequest& request, QTcpSocket* socket)
{
    IncomingRequest incoming;
    incoming.method = methodName(request.method());
    incoming.path = request.url().path();
    // QUrl repairs broken escapes (%G1 becomes %25G1); the scripts must see what was sent.
    ConnectionGuard* guard = ConnectionGuard::of(socket);
    const std::optional<QByteArray> sent =
        guard ? guard->takeRawQuery(incoming.method.toLatin1(), incoming.path) : std::nullopt;
    incoming.rawQuery = sent ? *sent : request.url().query(QUrl::FullyEncoded).toUtf8();
    incoming.headers = request.headers();
    incoming.body = request.body();
    // An IPv4 client on a dual-stack socket is counted under its IPv4 address.
    const QHostAddress peer = socket->peerAddress();
    bool isV4 = false;
    const quint32 v4 = peer.toIPv4Address(&isV4);
    incoming.clientAddress = (isV4 ? QHostAddress(v4) : peer).toString();
    return incoming;
}

void write(QHttpServerResponder&& responder, const OutgoingResponse& answer)
{
    QHttpServerResponse response(answer.contentType, answer.body,
                                 static_cast<QHttpServerResponse::StatusCode>(answer.status));
    for (const auto& [name, value] : answer.headers)
        response.addHeader(name, value);
    response.write(std::move(responder));
}

// Writes the finished answer; a failure of the work behind it becomes a 500.
void deliver(QHttpServerResponder&& responder, const QFuture<OutgoingResponse>& done)
{
    OutgoingResponse answer;
    try {
        answer = done.result();
    } catch (const std::exception& error) {
        qWarning("tessara-data-server: answer failed: %s", error.what());
        answer = OutgoingResponse::refusal(u"服务器内部错误，请稍后重试"_s, 500);
    }
    write(std::move(responder), answer);
}

} // namespace

HttpFrontend::HttpFrontend(RequestDispatcher& dispatcher, QObject* parent)
    : QAbstractHttpServer(parent), m_dispatcher(dispatcher)
{
}

bool HttpFrontend::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    QFuture<OutgoingResponse> answer = m_dispatcher.handle(convert(request, socket));
    if (answer.isFinished()) {
        deliver(makeResponder(request, socket), answer);
        return true;
    }
    // The answer comes later (a password check): the socket may be gone by then.
    auto responder = std::make_shared<QHttpServerResponder>(makeResponder(request, socket));
    answer.then(this, [responder, alive = QPointer<QTcpSocket>(socket)](const QFuture<OutgoingResponse>& done) {
        if (alive && alive->state() == QAbstractSocket::ConnectedState)
            deliver(std::move(*responder), done);
    });
    return true;
}

void HttpFrontend::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
}
