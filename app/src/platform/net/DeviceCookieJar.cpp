#include "DeviceCookieJar.h"

#include "store/CredentialStore.h"

#include <QDateTime>
#include <QPointer>

#include <algorithm>

namespace {

bool isDeviceCookie(const QNetworkCookie& cookie)
{
    return cookie.name() == DeviceCookieJar::CookieName;
}

// A cookie the server gave without a domain is the jar's with its host as domain.
bool belongsTo(const QNetworkCookie& cookie, const QUrl& url)
{
    QString domain = cookie.domain();
    if (domain.startsWith(u'.'))
        domain.remove(0, 1);
    return domain.compare(url.host(), Qt::CaseInsensitive) == 0;
}

} // namespace

QString DeviceCookieJar::storageKey(const QUrl& url)
{
    return QString::fromLatin1(CookieName) + u'@' + url.host().toLower();
}

void DeviceCookieJar::forgetAllButDeviceCookies()
{
    QList<QNetworkCookie> kept = allCookies();
    kept.removeIf([](const QNetworkCookie& cookie) { return !isDeviceCookie(cookie); });
    setAllCookies(kept);
}

std::optional<QNetworkCookie> DeviceCookieJar::deviceCookieOf(const QUrl& url) const
{
    const QList<QNetworkCookie> all = allCookies();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const auto found = std::find_if(all.cbegin(), all.cend(), [&url, &now](const QNetworkCookie& cookie) {
        const bool live = cookie.isSessionCookie() || cookie.expirationDate() > now;
        return isDeviceCookie(cookie) && belongsTo(cookie, url) && live;
    });
    if (found == all.cend())
        return std::nullopt;
    return *found;
}

bool DeviceCookieJar::setCookiesFromUrl(const QList<QNetworkCookie>& cookies, const QUrl& url)
{
    const bool added = QNetworkCookieJar::setCookiesFromUrl(cookies, url);
    if (std::any_of(cookies.cbegin(), cookies.cend(), isDeviceCookie))
        keep(url);
    return added;
}

void DeviceCookieJar::keep(const QUrl& url)
{
    CredentialStore* credentials = CredentialStore::instance();
    if (!credentials)
        return;
    // A cookie the server expired is gone from the jar by now.
    if (const std::optional<QNetworkCookie> cookie = deviceCookieOf(url))
        credentials->writePassword(storageKey(url), QString::fromLatin1(cookie->toRawForm(QNetworkCookie::Full)));
    else
        credentials->removePassword(storageKey(url));
}

void DeviceCookieJar::restore(const QUrl& url)
{
    CredentialStore* credentials = CredentialStore::instance();
    if (!credentials)
        return;
    // The storage may answer after the transport is gone (the app ending).
    credentials->readPassword(storageKey(url), [jar = QPointer(this), url](bool, const QString& raw) {
        if (jar && !raw.isEmpty())
            jar->insertKept(url, raw);
    });
}

void DeviceCookieJar::insertKept(const QUrl& url, const QString& raw)
{
    if (deviceCookieOf(url))
        return;
    QList<QNetworkCookie> parsed = QNetworkCookie::parseCookies(raw.toLatin1());
    parsed.removeIf([](const QNetworkCookie& cookie) { return !isDeviceCookie(cookie); });
    // The server gives it without a domain, for its host alone; the jar sets it so again.
    for (QNetworkCookie& cookie : parsed)
        cookie.setDomain({});
    // The base class's check: the kept cookie goes in as the server gave it, and not when expired.
    if (parsed.isEmpty() || !QNetworkCookieJar::setCookiesFromUrl(parsed, url))
        if (CredentialStore* credentials = CredentialStore::instance())
            credentials->removePassword(storageKey(url));
}
