#include "DraftStore.h"

#include "store/AccountData.h"

#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>

namespace {
QJsonObject readFile(const QString& path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

bool writeFile(const QString& path, const QJsonObject& all)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(all).toJson(QJsonDocument::Compact));
    return file.commit();
}
} // namespace

QJsonObject DraftStore::readAll()
{
    return readFile(AccountData::filePath(FILE_NAME));
}

QJsonObject DraftStore::read(const QString& key)
{
    return readAll().value(key).toObject();
}

bool DraftStore::write(const QString& key, const QJsonObject& fields)
{
    const QString path = AccountData::filePath(FILE_NAME);
    if (path.isEmpty())
        return false;
    QJsonObject all = readFile(path);
    if (fields.isEmpty()) {
        if (!all.contains(key))
            return true;
        all.remove(key);
    } else {
        all.insert(key, fields);
    }
    return writeFile(path, all);
}

bool DraftStore::remove(const QString& key)
{
    return write(key, {});
}
