/*
 * Maps one root folder to the paths of the database file and the media folder, checks that uploads
 * can be stored there, and wipes both on request.
 */
#include "DataDirectory.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

using namespace Qt::Literals::StringLiterals;

DataDirectory::DataDirectory(QString root) : m_root(std::move(root)) {}

// Folders that already exist count as success, so repeated calls are fine. The probe file deletes
// itself when it goes out of scope.
bool DataDirectory::prepare(QString* error) const
{
    if (!QDir().mkpath(m_root) || !QDir().mkpath(mediaDirectory())) {
        *error = u"cannot create the data directory %1"_s.arg(m_root);
        return false;
    }
    // Every upload writes here: better to refuse now than to answer each of them with 500.
    QTemporaryFile probe(QDir(mediaDirectory()).filePath(u"write-check-XXXXXX"_s));
    if (!probe.open()) {
        *error = u"the media directory %1 cannot be written: check its permissions"_s.arg(mediaDirectory());
        return false;
    }
    return true;
}

// Missing files are skipped, but the first failed deletion ends the run with the earlier ones
// already done. The media folder itself goes too, so prepare() has to run before the next upload.
bool DataDirectory::reset(QString* error) const
{
    for (const QString& suffix : {u""_s, u"-wal"_s, u"-shm"_s}) {
        const QString file = databaseFile() + suffix;
        if (QFile::exists(file) && !QFile::remove(file)) {
            *error = u"cannot delete %1"_s.arg(file);
            return false;
        }
    }
    QDir media(mediaDirectory());
    if (media.exists() && !media.removeRecursively()) {
        *error = u"cannot delete %1"_s.arg(mediaDirectory());
        return false;
    }
    return true;
}

QString DataDirectory::databaseFile() const
{
    return QDir(m_root).filePath(u"tessara.db"_s);
}

QString DataDirectory::mediaDirectory() const
{
    return QDir(m_root).filePath(u"media"_s);
}
