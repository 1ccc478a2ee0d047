#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

class Clock;
class Database;

// Login sessions. The client holds a random token in an HttpOnly cookie; the
// database keeps only its SHA-256, so a copy of the file does not hand out sessions.
class Sessions {
public:
    // secureCookie: the public address is https, so the cookie must never go over plain http.
    Sessions(const Database& db, const Clock& clock, bool secureCookie = false);

    QByteArray create(qint64 doctorId) const;
    std::optional<qint64> doctorFor(const QByteArray& token) const;
    // Ends the session of `token`; does nothing for a token that has none.
    void end(const QByteArray& token) const;

    QByteArray setCookieHeader(const QByteArray& token) const;
    static constexpr const char* CookieName = "TSR_SESSION";
    static constexpr int LifetimeDays = 30;
    static constexpr int TouchIntervalSeconds = 60;

private:
    void touch(const QString& hash, const QDateTime& now) const;

    const Database& m_db;
    const Clock& m_clock;
    bool m_secureCookie;
};
