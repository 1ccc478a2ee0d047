/*
 * Plain data for one answer, with builders for the usual kinds; it knows nothing of sockets, so
 * any thread can create it.
 */
#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

// What the dispatcher answers; the transport writes it out.
class OutgoingResponse {
public:
    int status = 200;
    // Kept apart from headers because the transport writes it as a header of its own.
    QByteArray contentType;
    QByteArray body;
    // Sent by HttpFrontend::write; ConnectionGuard::refuse writes status, type and body alone.
    QList<QPair<QByteArray, QByteArray>> headers;

    static OutgoingResponse json(const QJsonObject& object, int status = 200);
    static OutgoingResponse json(const QJsonArray& array, int status = 200);
    static OutgoingResponse html(const QString& document, int status = 200);
    static OutgoingResponse bytes(QByteArray data, QByteArray contentType, int status = 200);
    static OutgoingResponse redirect(const QString& location);
    // The JSON envelope every script answers with.
    static OutgoingResponse refusal(const QString& message, int status = 200);

    OutgoingResponse& withHeader(QByteArray name, QByteArray value);
};
