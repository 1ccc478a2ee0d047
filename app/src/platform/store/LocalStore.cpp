/*
 * Keeps string values in named INI files under one data directory, each store with its own
 * QSettings. setDataDirectory() must come before open() to have an effect, since a store keeps the
 * path it was opened with.
 */
#include "LocalStore.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace {
QString g_dataDir;
}

void LocalStore::setDataDirectory(const QString& dir)
{
    g_dataDir = dir;
}

QString LocalStore::dataDirectory()
{
    // The system's location is looked up on first use and then kept, unless a directory was set.
    if (g_dataDir.isEmpty())
        g_dataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return g_dataDir;
}

std::unique_ptr<LocalStore> LocalStore::open(const QString& name)
{
    QDir().mkpath(dataDirectory());
    return std::unique_ptr<LocalStore>(new LocalStore(QDir(dataDirectory()).filePath(name + QStringLiteral(".ini"))));
}

LocalStore::LocalStore(const QString& path) : m_settings(std::make_unique<QSettings>(path, QSettings::IniFormat)) {}

LocalStore::~LocalStore() = default;

QString LocalStore::value(const QString& key) const
{
    // A missing key reads as an empty string; contains() tells the two apart.
    return m_settings->value(key).toString();
}

bool LocalStore::contains(const QString& key) const
{
    return m_settings->contains(key);
}

void LocalStore::setValue(const QString& key, const QString& value)
{
    m_settings->setValue(key, value);
}

void LocalStore::remove(const QString& key)
{
    m_settings->remove(key);
}

void LocalStore::clear()
{
    m_settings->clear();
}

void LocalStore::flush()
{
    // QSettings otherwise writes changes in its own time; this writes them now and also loads
    // changes made to the file elsewhere.
    m_settings->sync();
}

QString LocalStore::filePath() const
{
    return m_settings->fileName();
}
