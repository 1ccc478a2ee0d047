/*
 * Looks up headers, cookies and query fields straight from the stored request, parsing anew at
 * each call; when a name occurs more than once, the first match wins.
 */
#include "IncomingRequest.h"
#include "FormCodec.h"

QByteArray IncomingRequest::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

QByteArray IncomingRequest::contentType() const
{
    return header("content-type").trimmed();
}

// Compares the beginning only, so a parameter such as "; charset=UTF-8" may follow.
bool IncomingRequest::hasFormContentType() const
{
    return contentType().toLower().startsWith("application/x-www-form-urlencoded");
}

QByteArray IncomingRequest::cookie(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare("cookie", Qt::CaseInsensitive) != 0)
            continue;
        for (const QByteArray& part : value.split(';')) {
            const QByteArray item = part.trimmed();
            const qsizetype eq = item.indexOf('=');
            // Cookie names are case-sensitive, unlike header names. The value runs from the first
            // "=", so it may contain more of them.
            if (eq > 0 && item.first(eq) == name)
                return item.sliced(eq + 1);
        }
    }
    return {};
}

std::optional<FormFields> IncomingRequest::query(QString* error) const
{
    return FormCodec::decode(rawQuery, error);
}

// An absent field and a query that is malformed anywhere both give an empty string; query() tells
// them apart.
QString IncomingRequest::queryValue(const QString& name) const
{
    const std::optional<FormFields> fields = query();
    if (!fields)
        return {};
    for (const FormField& field : *fields) {
        if (field.name == name)
            return field.value;
    }
    return {};
}
