#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

class Clock;
class Database;

// Login sessions. The client holds a random token in an HttpOnly cookie; the
// database keeps only its SHA-256, so a copy of the file does not hand out sessions.
class Sessions {
public:
    Sessions(const Database& db, const Clock& clock);

    QByteArray create(qint64 doctorId) const;
    std::optional<qint64> doctorFor(const QByteArray& token) const;

    static QByteArray setCookieHeader(const QByteArray& token);
    static constexpr const char* CookieName = "TSR_SESSION";
    static constexpr int LifetimeDays = 30;

private:
    const Database& m_db;
    const Clock& m_clock;
};
