#include "MediaStore.h"
#include "MediaCheck.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/Refusal.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

MediaStore::MediaStore(const Database& db, const Clock& clock, QString directory)
    : m_db(db), m_clock(clock), m_directory(std::move(directory))
{
    QDir().mkpath(m_directory);
}

MediaStore::Stored MediaStore::store(Kind kind, const QByteArray& data, qint64 ownerDoctorId) const
{
    const QString problem = kind == Kind::Jpeg ? MediaCheck::jpeg(data) : MediaCheck::mp3(data);
    if (!problem.isEmpty())
        throw Refusal(problem);

    QByteArray raw(16, Qt::Uninitialized);
    QRandomGenerator::system()->generate(raw.begin(), raw.end());
    const QString fileName = QString::fromLatin1(raw.toHex()) + (kind == Kind::Jpeg ? u".jpg"_s : u".mp3"_s);

    // The file is whole and in place before its row can be committed: a crash in between
    // leaves a file nobody refers to (removeOrphans sweeps it at the next start), never a
    // row whose file does not exist.
    const QString path = QDir(m_directory).filePath(fileName);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        throw Refusal(u"文件保存失败，请稍后重试"_s, 500);

    Stored stored;
    stored.urlPath = QString::fromLatin1(UrlPrefix) + fileName;
    try {
        stored.id = m_db.insert(u"INSERT INTO media(owner_doctor_id, kind, file_name, url_path, byte_size, created_at) "
                                u"VALUES (?, ?, ?, ?, ?, ?)"_s,
                                {ownerDoctorId > 0 ? QVariant(ownerDoctorId) : QVariant(QMetaType(QMetaType::LongLong)),
                                 kind == Kind::Jpeg ? u"jpeg"_s : u"mp3"_s, fileName, stored.urlPath,
                                 qint64(data.size()), m_clock.nowText()});
    } catch (...) {
        QFile::remove(path);
        throw;
    }
    return stored;
}

int MediaStore::removeOrphans(std::chrono::seconds minimumAge) const
{
    // Stored names, and what a save left half-written (QSaveFile's "<name>.XXXXXX").
    static const QRegularExpression ours(u"^[0-9a-f]{32}\\.(jpg|mp3)(\\.[A-Za-z0-9]+)?$"_s);
    QSet<QString> referenced;
    QSqlQuery rows = m_db.run(u"SELECT file_name FROM media"_s);
    while (rows.next())
        referenced.insert(rows.value(0).toString());

    // A younger file may belong to an upload of another instance whose row is on its way.
    const QDateTime settled = QDateTime::currentDateTimeUtc().addSecs(-minimumAge.count());
    int removed = 0;
    const QFileInfoList files = QDir(m_directory).entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo& info : files) {
        if (!ours.match(info.fileName()).hasMatch() || referenced.contains(info.fileName()) ||
            info.lastModified().toUTC() > settled)
            continue;
        if (QFile::remove(info.absoluteFilePath()))
            ++removed;
    }
    return removed;
}

QString MediaStore::filePath(const QString& fileName) const
{
    // Only names this store produced; anything else (../, other files) is not served.
    static const QRegularExpression pattern(u"^[0-9a-f]{32}\\.(jpg|mp3)$"_s);
    if (!pattern.match(fileName).hasMatch())
        return {};
    const QString path = QDir(m_directory).filePath(fileName);
    return QFileInfo::exists(path) ? path : QString();
}
