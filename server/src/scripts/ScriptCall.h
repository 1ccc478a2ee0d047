#pragma once

#include "http/FormField.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

struct ServerContext;
class Database;
class IncomingRequest;

// One accepted call of a script, as its handler sees it: the request's values
// (form fields, or query keys of an upload), already checked against the contract,
// and the doctor of the session when the script needs one.
class ScriptCall {
public:
    ScriptCall(const ServerContext& context, const IncomingRequest& request, FormFields values, qint64 sessionDoctorId);

    bool has(const QString& name) const;
    QString text(const QString& name) const;
    qint64 integer(const QString& name) const;
    QList<qint64> integers(const QString& name) const;
    const QByteArray& body() const;
    const QString& clientAddress() const;
    // The session cookie the request came with.
    QByteArray sessionToken() const;
    // The device cookie the request came with.
    QByteArray deviceCookie() const;
    // The text of a field that must say something: blank-only is refused like empty.
    QString requiredText(const QString& name, const QString& refusal) const;
    // Every script that carries `direction` is written by the doctor: it must be 1.
    void requireDoctorDirection() const;

    qint64 doctorId() const { return m_sessionDoctorId; }
    const ServerContext& context() const { return m_context; }
    const Database& db() const;

    void addResponseHeader(QByteArray name, QByteArray value);
    const QList<QPair<QByteArray, QByteArray>>& responseHeaders() const { return m_responseHeaders; }

private:
    const ServerContext& m_context;
    const IncomingRequest& m_request;
    FormFields m_values;
    qint64 m_sessionDoctorId;
    QList<QPair<QByteArray, QByteArray>> m_responseHeaders;
};
