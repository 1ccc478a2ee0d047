/*
 * Gives handlers a read-only view of one request's values, its cookies and the server context, and
 * collects the response headers they add. Lookups scan the fields in the order received, and a
 * missing name yields an empty value rather than an error. The context and request are held by
 * reference, so both must outlive the call object.
 */
#include "ScriptCall.h"
#include "core/DeviceCookies.h"
#include "core/Refusal.h"
#include "core/ServerContext.h"
#include "core/Sessions.h"
#include "http/IncomingRequest.h"

using namespace Qt::Literals::StringLiterals;

ScriptCall::ScriptCall(const ServerContext& context, const IncomingRequest& request, FormFields values,
                       qint64 sessionDoctorId)
    : m_context(context), m_request(request), m_values(std::move(values)), m_sessionDoctorId(sessionDoctorId)
{
}

bool ScriptCall::has(const QString& name) const
{
    return std::any_of(m_values.begin(), m_values.end(), [&](const FormField& f) { return f.name == name; });
}

// A repeated field yields its first value. Absent and empty look alike here; only has() tells them
// apart.
QString ScriptCall::text(const QString& name) const
{
    for (const FormField& field : m_values) {
        if (field.name == name)
            return field.value;
    }
    return {};
}

qint64 ScriptCall::integer(const QString& name) const
{
    // The router has already checked the format of every declared integer field.
    return text(name).toLongLong();
}

// Keeps the order sent and any duplicates; a name that does not occur gives an empty list.
QList<qint64> ScriptCall::integers(const QString& name) const
{
    QList<qint64> result;
    for (const FormField& field : m_values) {
        if (field.name == name)
            result.append(field.value.toLongLong());
    }
    return result;
}

const QByteArray& ScriptCall::body() const
{
    return m_request.body;
}

const QString& ScriptCall::clientAddress() const
{
    return m_request.clientAddress;
}

QByteArray ScriptCall::sessionToken() const
{
    return m_request.cookie(Sessions::CookieName);
}

QByteArray ScriptCall::deviceCookie() const
{
    return m_request.cookie(DeviceCookies::CookieName);
}

const Database& ScriptCall::db() const
{
    return m_context.db;
}

void ScriptCall::addResponseHeader(QByteArray name, QByteArray value)
{
    m_responseHeaders.append({std::move(name), std::move(value)});
}

// A missing direction reads as 0 and is refused too.
void ScriptCall::requireDoctorDirection() const
{
    if (integer(u"direction"_s) != 1)
        throw Refusal(u"只能以医生的身份发送"_s);
}

QString ScriptCall::requiredText(const QString& name, const QString& refusal) const
{
    const QString value = text(name);
    if (value.trimmed().isEmpty())
        throw Refusal(refusal);
    // Trimming serves only the test: the text is returned with its surrounding blanks.
    return value;
}
