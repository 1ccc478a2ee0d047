/*
 * Keeps doctor accounts in the doctors table: creates them, reads the stored hash fields by
 * account name and writes new hashes. setPassword() builds on replaceHash() and also invalidates
 * what the old password opened. accountProblem() and passwordProblem() are not called by create()
 * or setPassword(), so callers have to apply them first.
 */
#include "DoctorAccounts.h"
#include "Clock.h"
#include "Database.h"
#include "Refusal.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

const QString DoctorAccounts::NameTaken = u"该账户名已被注册"_s;

DoctorAccounts::DoctorAccounts(const Database& db, const Clock& clock) : m_db(db), m_clock(clock) {}

bool DoctorAccounts::nameTaken(const QString& account) const
{
    return m_db.exists(u"SELECT 1 FROM doctors WHERE account = ?"_s, {account});
}

// Profile fields left unset are stored as empty text, because Database::exec() binds null strings
// that way.
qint64 DoctorAccounts::create(const QString& account, const QByteArray& argon2idHash, const Profile& profile) const
{
    if (nameTaken(account))
        throw Refusal(NameTaken);
    // The PBKDF2 columns stay empty for hashes made since Argon2id.
    return m_db.insert(u"INSERT INTO doctors(account, password_salt, password_iterations, password_hash, "
                       u"password_argon2id, name, title, hospital, department, created_at) "
                       u"VALUES (?, '', 0, '', ?, ?, ?, ?, ?, ?)"_s,
                       {account, QString::fromLatin1(argon2idHash), profile.name, profile.title, profile.hospital,
                        profile.department, m_clock.nowText()});
}

std::optional<DoctorAccounts::Credentials> DoctorAccounts::find(const QString& account) const
{
    QSqlQuery row = m_db.run(u"SELECT id, password_argon2id, password_salt, password_iterations, password_hash "
                             u"FROM doctors WHERE account = ?"_s,
                             {account});
    if (!row.next())
        return std::nullopt;
    // The indexes follow the column order of the SELECT above, so the two must change together.
    return Credentials{row.value(0).toLongLong(),
                       {row.value(1).toString().toLatin1(), row.value(2).toByteArray(), row.value(3).toInt(),
                        row.value(4).toByteArray()}};
}

// Clears the PBKDF2 columns in the same UPDATE, so the old hash does not stay beside the new one.
// An unknown id changes no row and raises no error.
void DoctorAccounts::replaceHash(qint64 doctorId, const QByteArray& argon2idHash) const
{
    m_db.run(u"UPDATE doctors SET password_argon2id = ?, password_salt = '', password_iterations = 0, "
             u"password_hash = '' WHERE id = ?"_s,
             {QString::fromLatin1(argon2idHash), doctorId});
}

void DoctorAccounts::setPassword(qint64 doctorId, const QByteArray& argon2idHash) const
{
    // All three statements take effect or none: a new hash without the DELETE would leave sessions
    // from the old password in place.
    m_db.transaction([&] {
        replaceHash(doctorId, argon2idHash);
        m_db.run(u"UPDATE doctors SET ticket_epoch = ticket_epoch + 1 WHERE id = ?"_s, {doctorId});
        m_db.run(u"DELETE FROM sessions WHERE doctor_id = ?"_s, {doctorId});
    });
}

QString DoctorAccounts::accountProblem(const QString& account)
{
    // The hyphen stands last in the class and so is literal: "ward-7" passes, "ab" is too short.
    static const QRegularExpression allowed(u"^[A-Za-z0-9_.@-]{3,32}$"_s);
    if (!allowed.match(account).hasMatch())
        return u"账户名须为 3 到 32 位字母、数字或 _ . @ -"_s;
    return {};
}

QString DoctorAccounts::passwordProblem(const QString& password)
{
    // size() counts UTF-16 units, so an emoji outside the basic plane counts as two and four of
    // them already reach 8.
    if (password.size() < 8 || password.size() > 128)
        return u"密码长度须为 8 到 128 位"_s;
    return {};
}
