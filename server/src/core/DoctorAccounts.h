#pragma once

#include "PasswordHasher.h"

#include <QString>
#include <optional>

class Clock;
class Database;

// Doctor accounts and their password hashes; used by the login script, the
// registration and password pages and the demo seeding. Hashing itself happens on
// PasswordPool: these calls take finished hashes and only touch the database.
class DoctorAccounts {
public:
    struct Profile {
        QString name;
        QString title;
        QString hospital;
        QString department;
    };

    struct Credentials {
        qint64 doctorId = 0;
        PasswordHasher::Stored stored;
    };

    DoctorAccounts(const Database& db, const Clock& clock);

    bool nameTaken(const QString& account) const;
    // Throws Refusal when the account name is taken.
    qint64 create(const QString& account, const QByteArray& argon2idHash, const Profile& profile) const;
    // Account names compare exactly.
    std::optional<Credentials> find(const QString& account) const;
    // A hash of the same password in today's format; sessions and tickets stay valid.
    void replaceHash(qint64 doctorId, const QByteArray& argon2idHash) const;
    // A new password ends every session and page ticket opened with the old one.
    void setPassword(qint64 doctorId, const QByteArray& argon2idHash) const;

    // Problems with a new account name or password, as a user-facing text (empty when fine).
    static QString accountProblem(const QString& account);
    static QString passwordProblem(const QString& password);

    static const QString NameTaken;

private:
    const Database& m_db;
    const Clock& m_clock;
};
