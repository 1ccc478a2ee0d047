#pragma once

#include "FormField.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// A received HTTP request, detached from the transport so the dispatcher can be
// driven the same way from the socket and from tests.
class IncomingRequest {
public:
    QString method;      // upper case: GET, POST, PUT, ...
    QString path;        // decoded path, e.g. /quorina/doctor_login.php
    QByteArray rawQuery; // as received, without '?'
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    QString clientAddress; // the peer's IP address, e.g. 127.0.0.2

    QByteArray header(const QByteArray& name) const;
    QByteArray contentType() const;
    bool hasFormContentType() const;
    QByteArray cookie(const QByteArray& name) const;

    // The query decoded like a form; nullopt (with error) when it is malformed.
    std::optional<FormFields> query(QString* error = nullptr) const;
    QString queryValue(const QString& name) const;
};
