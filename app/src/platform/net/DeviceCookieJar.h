#pragma once

#include <QByteArray>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QString>
#include <QUrl>

#include <optional>

// The transport's cookie jar. Besides the session it holds the data server's device
// cookie, which tells the server this device has signed in to the account before: such a
// sign-in is counted per account and device, so an address locked out by guesses (a
// clinic's one NAT address) does not lock out the doctors who signed in there.
//
// So the device cookie outlives a sign-out, and a restart too. It is a credential: across
// restarts it is kept only in the protected credential storage, under a key of its host,
// never in the local store or a log; without protected storage it lasts as long as the process.
class DeviceCookieJar : public QNetworkCookieJar {
    Q_OBJECT
public:
    static inline const QByteArray CookieName = QByteArrayLiteral("TSR_DEVICE");

    using QNetworkCookieJar::QNetworkCookieJar;

    // The protected storage's key for the device cookie of `url`'s host.
    static QString storageKey(const QUrl& url);

    // Drops every cookie but the device cookies (the session at sign-out).
    void forgetAllButDeviceCookies();
    // Puts the device cookie kept for `url`'s host into the jar once the protected storage
    // answers, unless the jar holds one already (newer, from a sign-in that came first).
    // One that has expired meanwhile is dropped from the storage.
    void restore(const QUrl& url);

    // Keeps the device cookie in the protected storage whenever a reply sets or renews
    // it, and drops it there when a reply expires it.
    bool setCookiesFromUrl(const QList<QNetworkCookie>& cookies, const QUrl& url) override;

private:
    // The jar's device cookie for `url`'s host.
    std::optional<QNetworkCookie> deviceCookieOf(const QUrl& url) const;
    void keep(const QUrl& url);
    void insertKept(const QUrl& url, const QString& raw);
};
