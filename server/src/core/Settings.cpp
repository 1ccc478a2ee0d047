/*
 * Reads and writes the settings table one key at a time, each write a single SQL statement, so
 * callers racing on a key need no lock of their own.
 */
#include "Settings.h"
#include "Database.h"

#include <QRandomGenerator>

using namespace Qt::Literals::StringLiterals;

Settings::Settings(const Database& db) : m_db(db) {}

QString Settings::value(const QString& key, const QString& fallback) const
{
    const QVariant stored = m_db.scalar(u"SELECT value FROM settings WHERE key = ?"_s, {key});
    return stored.isValid() ? stored.toString() : fallback;
}

void Settings::setValue(const QString& key, const QString& value) const
{
    m_db.run(u"INSERT INTO settings(key, value) VALUES (?, ?) "
             u"ON CONFLICT(key) DO UPDATE SET value = excluded.value"_s,
             {key, value});
}

QString Settings::valueOrInsert(const QString& key, const QString& value) const
{
    m_db.run(u"INSERT INTO settings(key, value) VALUES (?, ?) ON CONFLICT(key) DO NOTHING"_s, {key, value});
    // Reads back rather than returning its argument, since another caller's value may have been
    // there first.
    return this->value(key);
}

QByteArray Settings::secret(const QString& key) const
{
    QString stored = value(key);
    if (stored.isEmpty()) {
        QByteArray raw(32, Qt::Uninitialized);
        QRandomGenerator::system()->generate(raw.begin(), raw.end());
        // Hex keeps the 32 bytes intact as text, in 64 characters.
        stored = valueOrInsert(key, QString::fromLatin1(raw.toHex()));
    }
    return QByteArray::fromHex(stored.toLatin1());
}
