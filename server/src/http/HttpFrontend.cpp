#include "HttpFrontend.h"
#include "IncomingRequest.h"
#include "OutgoingResponse.h"
#include "RequestDispatcher.h"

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

HttpFrontend::HttpFrontend(RequestDispatcher& dispatcher, QObject* parent)
    : QAbstractHttpServer(parent), m_dispatcher(dispatcher)
{
}

bool HttpFrontend::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    const OutgoingResponse answer = m_dispatcher.handle(convert(request));
    QHttpServerResponse response(answer.contentType, answer.body,
                                 static_cast<QHttpServerResponse::StatusCode>(answer.status));
    for (const auto& [name, value] : answer.headers)
        response.addHeader(name, value);
    response.write(makeResponder(request, socket));
    return true;
}

void HttpFrontend::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
}
