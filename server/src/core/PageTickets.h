#pragma once

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <optional>

class Clock;
class Settings;

// Signed, expiring tickets that let a web view without the session cookie open a
// doctor's private page (the blood-pressure warnings). A ticket is
// "<doctor>.<expiry>.<HMAC-SHA256>" keyed with a per-database secret.
class PageTickets {
public:
    PageTickets(const Settings& settings, const Clock& clock);

    QString issue(qint64 doctorId) const;
    std::optional<qint64> verify(const QString& ticket) const;

    static constexpr int LifetimeHours = 12;

private:
    QByteArray secret() const;
    QByteArray signature(const QByteArray& payload) const;

    const Settings& m_settings;
    const Clock& m_clock;
    // The secret never changes once stored, so each server reads it once.
    mutable QMutex m_secretMutex;
    mutable QByteArray m_secret;
};
