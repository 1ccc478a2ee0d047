/*
 * Issues and verifies signed cookies that tie a device to one account. issue() joins a random
 * nonce to its signature, and deviceOf() recomputes that signature for the account being tried. No
 * record of issued cookies is kept here; validity rests on the stored secret alone.
 */
#include "DeviceCookies.h"
#include "Settings.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

#include <sodium.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Hex doubles this: the nonce takes 64 characters, so the dot sits at index 64.
constexpr qsizetype NonceBytes = 32;

} // namespace

DeviceCookies::DeviceCookies(const Settings& settings, bool secureCookie)
    : m_settings(settings), m_secureCookie(secureCookie)
{
}

QByteArray DeviceCookies::issue(const QString& account) const
{
    QByteArray raw(NonceBytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(raw.begin(), raw.end());
    const QByteArray nonce = raw.toHex();
    return nonce + '.' + signature(nonce, account);
}

QString DeviceCookies::deviceOf(const QByteArray& cookie, const QString& account) const
{
    // A missing dot gives -1 and fails here too, so the slices below stay in range.
    const qsizetype dot = cookie.indexOf('.');
    if (dot != 2 * NonceBytes)
        return {};
    const QByteArray nonce = cookie.first(dot);
    const QByteArray given = cookie.sliced(dot + 1);
    const QByteArray expected = signature(nonce, account);
    // Sizes are compared first because sodium_memcmp reads equally many bytes from both sides, in
    // constant time.
    if (given.size() != expected.size() ||
        sodium_memcmp(given.constData(), expected.constData(), size_t(given.size())) != 0)
        return {};
    return QString::fromLatin1(QCryptographicHash::hash(cookie, QCryptographicHash::Sha256).toHex());
}

QByteArray DeviceCookies::setCookieHeader(const QByteArray& value) const
{
    // Only the sign-in needs it.
    return QByteArray(CookieName) + '=' + value + "; Path=/quorina/doctor_login.php; HttpOnly; " +
           (m_secureCookie ? "Secure; " : "") +
           "SameSite=Strict; Max-Age=" + QByteArray::number(qint64(LifetimeDays) * 24 * 3600);
}

QByteArray DeviceCookies::signature(const QByteArray& nonce, const QString& account) const
{
    QByteArray secret;
    {
        const QMutexLocker lock(&m_secretMutex);
        if (m_secret.isEmpty())
            m_secret = m_settings.secret(u"device_cookie_secret"_s);
        // Copied so that the hashing runs outside the lock.
        secret = m_secret;
    }
    // The nonce has a fixed length, so no account can shift into it.
    return QMessageAuthenticationCode::hash(nonce + account.toUtf8(), secret, QCryptographicHash::Sha256).toHex();
}
