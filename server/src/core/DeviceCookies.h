#pragma once

#include <QByteArray>
#include <QMutex>
#include <QString>

class Settings;

// Device cookies: a device that has signed in to an account carries a cookie that says
// so, "<nonce>.<HMAC-SHA256 of the account and the nonce>" keyed with a per-database
// secret, so nothing the store holds is a cookie. Sign-ins that present a valid one are
// counted per (account, device) rather than per client address, so guesses from the same
// address (a clinic's NAT) do not lock that doctor out. A cookie is good only for the
// account it was given for: one's own account's cookie does not help guessing another's.
class DeviceCookies {
public:
    // secureCookie: the public address is https, so the cookie must never go over plain http.
    DeviceCookies(const Settings& settings, bool secureCookie);

    // Returns a new cookie value for a device that has just signed in to `account`.
    [[nodiscard]] QByteArray issue(const QString& account) const;
    // Returns the device's id for `account` (a hash of the cookie, the same for every
    // server), or empty when the cookie is missing, forged or given for another account.
    [[nodiscard]] QString deviceOf(const QByteArray& cookie, const QString& account) const;

    [[nodiscard]] QByteArray setCookieHeader(const QByteArray& value) const;

    static constexpr const char* CookieName = "TSR_DEVICE";
    static constexpr int LifetimeDays = 365;

private:
    [[nodiscard]] QByteArray signature(const QByteArray& nonce, const QString& account) const;

    const Settings& m_settings;
    const bool m_secureCookie;
    // The secret never changes once stored, so each server reads it once.
    mutable QMutex m_secretMutex;
    mutable QByteArray m_secret;
};
