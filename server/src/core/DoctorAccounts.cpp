#include "DoctorAccounts.h"
#include "Clock.h"
#include "Database.h"
#include "PasswordHasher.h"
#include "Refusal.h"
#include "ServerBuildSettings.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

DoctorAccounts::DoctorAccounts(const Database& db, const Clock& clock) : m_db(db), m_clock(clock) {}

qint64 DoctorAccounts::create(const QString& account, const QString& password, const Profile& profile) const
{
    if (m_db.exists(u"SELECT 1 FROM doctors WHERE account = ?"_s, {account}))
        throw Refusal(u"该账户名已被注册"_s);
    const PasswordHasher::Hash hash = PasswordHasher::hash(password, ServerBuildSettings::Pbkdf2Iterations);
    return m_db.insert(u"INSERT INTO doctors(account, password_salt, password_iterations, password_hash, name, title, "
                       u"hospital, department, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                       {account, hash.salt, hash.iterations, hash.derived, profile.name, profile.title,
                        profile.hospital, profile.department, m_clock.nowText()});
}

std::optional<qint64> DoctorAccounts::verify(const QString& account, const QString& password) const
{
    QSqlQuery row = m_db.run(
        u"SELECT id, password_salt, password_iterations, password_hash FROM doctors WHERE account = ?"_s, {account});
    if (!row.next()) {
        // Spend the same time as for a real account, so timing does not reveal names.
        PasswordHasher::verify(password,
                               {QByteArray(PasswordHasher::SaltBytes, 'x'), ServerBuildSettings::Pbkdf2Iterations,
                                QByteArray(PasswordHasher::DerivedBytes, 'x')});
        return std::nullopt;
    }
    const PasswordHasher::Hash stored{row.value(1).toByteArray(), row.value(2).toInt(), row.value(3).toByteArray()};
    if (!PasswordHasher::verify(password, stored))
        return std::nullopt;
    return row.value(0).toLongLong();
}

void DoctorAccounts::setPassword(qint64 doctorId, const QString& password) const
{
    const PasswordHasher::Hash hash = PasswordHasher::hash(password, ServerBuildSettings::Pbkdf2Iterations);
    m_db.run(u"UPDATE doctors SET password_salt = ?, password_iterations = ?, password_hash = ? WHERE id = ?"_s,
             {hash.salt, hash.iterations, hash.derived, doctorId});
    // A changed password ends every session that was opened with the old one.
    m_db.run(u"DELETE FROM sessions WHERE doctor_id = ?"_s, {doctorId});
}

QString DoctorAccounts::accountProblem(const QString& account)
{
    static const QRegularExpression allowed(u"^[A-Za-z0-9_.@-]{3,32}$"_s);
    if (!allowed.match(account).hasMatch())
        return u"账户名须为 3 到 32 位字母、数字或 _ . @ -"_s;
    return {};
}

QString DoctorAccounts::passwordProblem(const QString& password)
{
    if (password.size() < 8 || password.size() > 128)
        return u"密码长度须为 8 到 128 位"_s;
    return {};
}
