/*
 * Builds the answers that the transport sends. The json and html builders end in bytes, which
 * fills in status, type and body; redirect and refusal build on these.
 */
#include "OutgoingResponse.h"

#include <QJsonDocument>

using namespace Qt::Literals::StringLiterals;

OutgoingResponse OutgoingResponse::json(const QJsonObject& object, int status)
{
    return bytes(QJsonDocument(object).toJson(QJsonDocument::Compact), "application/json; charset=utf-8", status);
}

OutgoingResponse OutgoingResponse::json(const QJsonArray& array, int status)
{
    return bytes(QJsonDocument(array).toJson(QJsonDocument::Compact), "application/json; charset=utf-8", status);
}

OutgoingResponse OutgoingResponse::html(const QString& document, int status)
{
    return bytes(document.toUtf8(), "text/html; charset=utf-8", status);
}

OutgoingResponse OutgoingResponse::bytes(QByteArray data, QByteArray contentType, int status)
{
    OutgoingResponse response;
    response.status = status;
    response.contentType = std::move(contentType);
    response.body = std::move(data);
    return response;
}

// 303 makes the browser fetch the new address with GET, even after a POST, so reloading does not
// send the form again.
OutgoingResponse OutgoingResponse::redirect(const QString& location)
{
    OutgoingResponse response = bytes({}, "text/plain; charset=utf-8", 303);
    return response.withHeader("Location", location.toUtf8());
}

// With the default status of 200, a client sees the failure just from "result": 0 in the body.
OutgoingResponse OutgoingResponse::refusal(const QString& message, int status)
{
    return json(QJsonObject{{u"result"_s, 0}, {u"msg"_s, message}}, status);
}

// Appends without looking for an existing header of that name.
OutgoingResponse& OutgoingResponse::withHeader(QByteArray name, QByteArray value)
{
    headers.append({std::move(name), std::move(value)});
    return *this;
}
