#include "Sessions.h"
#include "Clock.h"
#include "Database.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

QString tokenHash(const QByteArray& token)
{
    return QString::fromLatin1(QCryptographicHash::hash(token, QCryptographicHash::Sha256).toHex());
}

bool wellFormed(const QByteArray& token)
{
    if (token.size() != 64)
        return false;
    return std::all_of(token.begin(), token.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

} // namespace

Sessions::Sessions(const Database& db, const Clock& clock) : m_db(db), m_clock(clock) {}

QByteArray Sessions::create(qint64 doctorId) const
{
    QByteArray raw(32, Qt::Uninitialized);
    QRandomGenerator::system()->generate(raw.begin(), raw.end());
    const QByteArray token = raw.toHex();
    const QString now = m_clock.nowText();
    m_db.run(u"INSERT INTO sessions(token_hash, doctor_id, created_at, last_seen_at) VALUES (?, ?, ?, ?)"_s,
             {tokenHash(token), doctorId, now, now});
    return token;
}

std::optional<qint64> Sessions::doctorFor(const QByteArray& token) const
{
    if (!wellFormed(token))
        return std::nullopt;
    const QString oldest = Clock::format(m_clock.now().addDays(-LifetimeDays));
    QSqlQuery query = m_db.run(u"SELECT doctor_id FROM sessions WHERE token_hash = ? AND last_seen_at >= ?"_s,
                               {tokenHash(token), oldest});
    if (!query.next())
        return std::nullopt;
    const qint64 doctorId = query.value(0).toLongLong();
    m_db.run(u"UPDATE sessions SET last_seen_at = ? WHERE token_hash = ?"_s, {m_clock.nowText(), tokenHash(token)});
    return doctorId;
}

QByteArray Sessions::setCookieHeader(const QByteArray& token)
{
    return QByteArray(CookieName) + '=' + token +
           "; Path=/; HttpOnly; SameSite=Lax; Max-Age=" + QByteArray::number(LifetimeDays * 24 * 3600);
}
