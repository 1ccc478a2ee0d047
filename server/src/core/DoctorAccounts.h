#pragma once

#include <QString>
#include <optional>

class Clock;
class Database;

// Doctor accounts and their password hashes; used by the login script, the
// registration and password pages and the demo seeding.
class DoctorAccounts {
public:
    struct Profile {
        QString name;
        QString title;
        QString hospital;
        QString department;
    };

    DoctorAccounts(const Database& db, const Clock& clock);

    // Throws Refusal when the account name is taken.
    qint64 create(const QString& account, const QString& password, const Profile& profile) const;
    // The doctor's id when the password is right. Account names compare exactly.
    std::optional<qint64> verify(const QString& account, const QString& password) const;
    void setPassword(qint64 doctorId, const QString& password) const;

    // Problems with a new account name or password, as a user-facing text (empty when fine).
    static QString accountProblem(const QString& account);
    static QString passwordProblem(const QString& password);

private:
    const Database& m_db;
    const Clock& m_clock;
};
