#pragma once

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <optional>

class Clock;
class Database;
class Settings;

// Signed, expiring tickets that let a web view without the session cookie open a
// doctor's private page (the blood-pressure warnings). A ticket is
// "<doctor>.<expiry>.<HMAC-SHA256>" keyed with a per-database secret. The HMAC also
// covers the doctor's ticket epoch, which a password change raises: the tickets end
// together with the sessions.
class PageTickets {
public:
    PageTickets(const Database& db, const Settings& settings, const Clock& clock);

    QString issue(qint64 doctorId) const;
    std::optional<qint64> verify(const QString& ticket) const;

    static constexpr int LifetimeHours = 12;

private:
    QByteArray secret() const;
    QByteArray signature(const QByteArray& payload, qint64 epoch) const;
    std::optional<qint64> epochOf(qint64 doctorId) const;

    const Database& m_db;
    const Settings& m_settings;
    const Clock& m_clock;
    // The secret never changes once stored, so each server reads it once.
    mutable QMutex m_secretMutex;
    mutable QByteArray m_secret;
};
