#include "MediaStore.h"
#include "MediaCheck.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/Refusal.h"

#include <QDir>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>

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

    // File and row appear together: the data goes to a temporary file, the row is
    // inserted, and only then is the file renamed into place. A failure on either side
    // leaves neither a file without a row nor a row without a file.
    const QString refusal = u"文件保存失败，请稍后重试"_s;
    QSaveFile file(QDir(m_directory).filePath(fileName));
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        throw Refusal(refusal, 500);

    Stored stored;
    stored.urlPath = QString::fromLatin1(UrlPrefix) + fileName;
    stored.id = m_db.insert(u"INSERT INTO media(owner_doctor_id, kind, file_name, url_path, byte_size, created_at) "
                            u"VALUES (?, ?, ?, ?, ?, ?)"_s,
                            {ownerDoctorId > 0 ? QVariant(ownerDoctorId) : QVariant(QMetaType(QMetaType::LongLong)),
                             kind == Kind::Jpeg ? u"jpeg"_s : u"mp3"_s, fileName, stored.urlPath, qint64(data.size()),
                             m_clock.nowText()}); // throws; QSaveFile then drops the temporary file
    if (!file.commit()) {
        m_db.run(u"DELETE FROM media WHERE id = ?"_s, {stored.id});
        throw Refusal(refusal, 500);
    }
    return stored;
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
