/*
 * Issues and checks tickets without storing them: verify() recomputes the HMAC over the ticket's
 * first two fields and the doctor's current epoch, so raising the epoch in the database ends the
 * tickets signed with the old one. The secret is read from Settings at first use and then kept in
 * a mutex-guarded member.
 */
#include "PageTickets.h"
#include "Clock.h"
#include "Database.h"
#include "Settings.h"

#include <QMessageAuthenticationCode>

using namespace Qt::Literals::StringLiterals;

PageTickets::PageTickets(const Database& db, const Settings& settings, const Clock& clock)
    : m_db(db), m_settings(settings), m_clock(clock)
{
}

QByteArray PageTickets::secret() const
{
    const QMutexLocker lock(&m_secretMutex);
    if (m_secret.isEmpty())
        m_secret = m_settings.secret(u"page_ticket_secret"_s);
    return m_secret;
}

QByteArray PageTickets::signature(const QByteArray& payload, qint64 epoch) const
{
    return QMessageAuthenticationCode::hash(payload + '.' + QByteArray::number(epoch), secret(),
                                            QCryptographicHash::Sha256)
        .toHex();
}

std::optional<qint64> PageTickets::epochOf(qint64 doctorId) const
{
    const QVariant epoch = m_db.scalar(u"SELECT ticket_epoch FROM doctors WHERE id = ?"_s, {doctorId});
    return epoch.isValid() ? std::optional(epoch.toLongLong()) : std::nullopt;
}

QString PageTickets::issue(qint64 doctorId) const
{
    // Rounded to the hour so the address stays the same across the home page's polls.
    const qint64 hour = m_clock.now().toSecsSinceEpoch() / 3600;
    // Issued at 10:20, the hour is 10 and the expiry 10 + 1 + 12, so 23:00. The extra hour makes
    // up for the rounding: a fresh ticket has more than 12 and at most 13 hours left.
    const qint64 expiry = (hour + 1 + LifetimeHours) * 3600;
    const QByteArray payload = QByteArray::number(doctorId) + '.' + QByteArray::number(expiry);
    // An id with no doctors row is signed with epoch 0; verify() refuses such a ticket while the
    // row is missing.
    return QString::fromLatin1(payload + '.' + signature(payload, epochOf(doctorId).value_or(0)));
}

std::optional<qint64> PageTickets::verify(const QString& ticket) const
{
    const QStringList parts = ticket.split(u'.');
    if (parts.size() != 3)
        return std::nullopt;
    bool doctorOk = false;
    bool expiryOk = false;
    const qint64 doctorId = parts[0].toLongLong(&doctorOk);
    const qint64 expiry = parts[1].toLongLong(&expiryOk);
    if (!doctorOk || !expiryOk || expiry < m_clock.now().toSecsSinceEpoch())
        return std::nullopt;
    const std::optional<qint64> epoch = epochOf(doctorId);
    if (!epoch)
        return std::nullopt;
    // Built from the text as received, not from the parsed numbers, so "07" does not pass for "7".
    const QByteArray payload = (parts[0] + u'.' + parts[1]).toLatin1();
    const QByteArray expected = signature(payload, *epoch);
    const QByteArray given = parts[2].toLatin1();
    if (given.size() != expected.size())
        return std::nullopt;
    // Gathers differences over the full length instead of stopping at the first, so the time taken
    // does not tell how many leading characters matched.
    unsigned char difference = 0;
    for (qsizetype i = 0; i < given.size(); ++i)
        difference |= static_cast<unsigned char>(given[i] ^ expected[i]);
    if (difference != 0)
        return std::nullopt;
    return doctorId;
}
