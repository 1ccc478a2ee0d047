/*
 * Builds form bodies and manages the cookies of the transport's network manager. FormFields keeps
 * its pairs in the order they were added, repeated names included, and encode() writes them in
 * that order. The cookie methods reach the jar through the virtual manager() and do nothing, or
 * return an empty header, when there is none.
 */
#include "Http.h"

#include "DeviceCookieJar.h"

#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QUrlQuery>

FormFields& FormFields::add(const QString& name, const QString& value)
{
    m_fields.append({name, value});
    return *this;
}

FormFields& FormFields::add(const QString& name, qint64 value)
{
    return add(name, QString::number(value));
}

FormFields& FormFields::addList(const QString& name, const QStringList& values)
{
    for (const QString& v : values)
        add(name, v);
    return *this;
}

HttpReply* Http::postRaw(const QUrl&, const QByteArray&)
{
    return nullptr;
}

bool FormFields::contains(const QString& name) const
{
    return std::any_of(m_fields.cbegin(), m_fields.cend(), [&](const auto& f) { return f.first == name; });
}

QString FormFields::value(const QString& name) const
{
    // The first match wins for a repeated name. A missing name and an empty value both read as
    // empty; contains() tells them apart.
    for (const auto& f : m_fields)
        if (f.first == name)
            return f.second;
    return {};
}

QByteArray FormFields::encode() const
{
    // Every reserved character is escaped, '+' and '&' included, so values
    // arrive exactly as typed.
    QByteArray out;
    for (const auto& [name, value] : m_fields) {
        if (!out.isEmpty())
            out += '&';
        // Adding a = "1 2" and then a = "x&y" gives a=1%202&a=x%26y.
        out += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    return out;
}

DeviceCookieJar* Http::cookieJar()
{
    QNetworkAccessManager* net = manager();
    // A jar of another type also gives nullptr, so callers skip it; cookieHeader() works with
    // whatever jar is set.
    return net ? qobject_cast<DeviceCookieJar*>(net->cookieJar()) : nullptr;
}

void Http::forgetCookies()
{
    if (DeviceCookieJar* jar = cookieJar())
        jar->forgetAllButDeviceCookies();
}

void Http::restoreDeviceCookie(const QUrl& url)
{
    if (DeviceCookieJar* jar = cookieJar())
        jar->restore(url);
}

QByteArray Http::cookieHeader(const QUrl& url)
{
    QNetworkAccessManager* net = manager();
    if (!net || !net->cookieJar())
        return {};
    QByteArray header;
    for (const QNetworkCookie& cookie : net->cookieJar()->cookiesForUrl(url)) {
        if (!header.isEmpty())
            header += "; ";
        header += cookie.toRawForm(QNetworkCookie::NameAndValueOnly);
    }
    return header;
}
