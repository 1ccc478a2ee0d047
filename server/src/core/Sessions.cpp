/*
 * Keeps sign-in sessions as database rows keyed by the SHA-256 of a random token. create() returns
 * the raw token and stores just its hash; doctorFor() and end() hash what they are given to find
 * the row. Expiry runs from last_seen_at, which doctorFor() refreshes through touch(), so a
 * session in use keeps extending itself.
 */
#include "Sessions.h"
#include "Clock.h"
#include "Database.h"
#include "DatabaseError.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

QString tokenHash(const QByteArray& token)
{
    return QString::fromLatin1(QCryptographicHash::hash(token, QCryptographicHash::Sha256).toHex());
}

// Accepts only the form create() produces, 32 bytes as 64 lowercase hex digits, so other text
// costs neither a hash nor a query.
bool wellFormed(const QByteArray& token)
{
    if (token.size() != 64)
        return false;
    return std::all_of(token.begin(), token.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

} // namespace

Sessions::Sessions(const Database& db, const Clock& clock, bool secureCookie)
    : m_db(db), m_clock(clock), m_secureCookie(secureCookie)
{
}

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
    const QDateTime now = m_clock.now();
    const QString hash = tokenHash(token);
    // Expired rows are filtered out, not deleted: to the caller they look the same as an unknown
    // token. Times are compared as text, here and below, so what Clock::format() returns must sort
    // in time order.
    const QVariantList row =
        m_db.firstRow(u"SELECT doctor_id, last_seen_at FROM sessions WHERE token_hash = ? AND last_seen_at >= ?"_s,
                      {hash, Clock::format(now.addDays(-LifetimeDays))});
    if (row.isEmpty())
        return std::nullopt;
    // Even an UPDATE that matches nothing takes SQLite's write lock: decide here.
    if (row[1].toString() < Clock::format(now.addSecs(-TouchIntervalSeconds)))
        touch(hash, now);
    return row[0].toLongLong();
}

// A malformed or unknown token is ignored without an error, so ending a session twice is harmless.
void Sessions::end(const QByteArray& token) const
{
    if (wellFormed(token))
        m_db.run(u"DELETE FROM sessions WHERE token_hash = ?"_s, {tokenHash(token)});
}

void Sessions::touch(const QString& hash, const QDateTime& now) const
{
    // At most one write a minute per session, and a store that cannot take it (busy,
    // read-only) does not turn the read that asked into a failure.
    try {
        m_db.run(u"UPDATE sessions SET last_seen_at = ? WHERE token_hash = ?"_s, {Clock::format(now), hash});
    } catch (const DatabaseError& error) {
        qWarning("tessara-data-server: session last-seen time not written: %s", error.what());
    }
}

QByteArray Sessions::setCookieHeader(const QByteArray& token) const
{
    // Max-Age counts from when the client receives this header, while the row's lifetime counts
    // from last_seen_at; touch() moves only the latter.
    return QByteArray(CookieName) + '=' + token + "; Path=/; HttpOnly; " + (m_secureCookie ? "Secure; " : "") +
           "SameSite=Lax; Max-Age=" + QByteArray::number(LifetimeDays * 24 * 3600);
}
