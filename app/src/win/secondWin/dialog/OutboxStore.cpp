/*
 * Stores unsent messages as one index.json plus a body file for each voice or picture, in the
 * account's outbox directory. No list is held in memory: each operation reads the index afresh,
 * and a change writes it back whole through writeFile(). The order of body and index writes
 * matters, so that an entry in the index has its body on disk.
 */
#include "OutboxStore.h"

#include "DialogItem.h"
#include "store/AccountData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QUuid>

#include <algorithm>

namespace {

QString directory()
{
    return AccountData::filePath(QStringLiteral("outbox"));
}

QString indexPath()
{
    const QString dir = directory();
    // An empty directory must give an empty path, which writeFile() refuses; joining the name to
    // it would point into the working directory.
    return dir.isEmpty() ? QString() : QDir(dir).filePath(QStringLiteral("index.json"));
}

QString bodyPath(const QString& id)
{
    const QString dir = directory();
    return dir.isEmpty() ? QString() : QDir(dir).filePath(id + QStringLiteral(".body"));
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    if (path.isEmpty() || !QDir().mkpath(QFileInfo(path).path()))
        return false;
    // QSaveFile writes to a temporary file and replaces the target on commit(), so a failure
    // leaves the old file whole. An error in write() makes commit() return false, so it isn't
    // tested separately.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(bytes);
    return file.commit();
}

QJsonObject toJson(const OutboxEntry& e)
{
    return {{"id", e.id},           {"uid", e.uid},       {"type", e.type},
            {"text", e.text},       {"after", e.after},   {"seen", QJsonArray::fromStringList(e.seen)},
            {"triedAt", e.triedAt}, {"unsure", e.unsure}, {"rejected", e.rejected}};
}

OutboxEntry fromJson(const QJsonObject& o)
{
    OutboxEntry e;
    e.id = o.value("id").toString();
    e.uid = o.value("uid").toString();
    e.type = o.value("type").toInt();
    e.text = o.value("text").toString();
    e.after = o.value("after").toString();
    for (const QJsonValue& id : o.value("seen").toArray())
        e.seen.append(id.toString());
    e.triedAt = o.value("triedAt").toString();
    e.unsure = o.value("unsure").toBool();
    e.rejected = o.value("rejected").toBool();
    return e;
}

} // namespace

bool OutboxEntry::mayBeStored(bool fromDoctor, int messageType, const QString& content, const QString& messageId,
                              const QString& datetime) const
{
    // Times are compared as strings, so they need a format whose text order is time order. A
    // message in the same second as `after` still counts unless its id is in `seen`, which tells
    // it from those already shown.
    return fromDoctor && messageType == DialogItem::TEXT && type == DialogItem::TEXT && content == text &&
           !messageId.isEmpty() && !seen.contains(messageId) && !after.isEmpty() && datetime >= after;
}

OutboxEntry OutboxStore::add(OutboxEntry entry, const QByteArray& body)
{
    entry.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // The body goes first: if it can't be written, no entry is made that would lack it.
    if (!body.isEmpty() && !writeFile(bodyPath(entry.id), body))
        return {};
    QList<OutboxEntry> entries = readAll();
    entries.append(entry);
    if (!writeAll(entries)) {
        // Without an index entry nothing would refer to this body again.
        QFile::remove(bodyPath(entry.id));
        return {};
    }
    return entry;
}

void OutboxStore::update(const OutboxEntry& entry)
{
    QList<OutboxEntry> entries = readAll();
    const auto kept =
        std::find_if(entries.begin(), entries.end(), [&](const OutboxEntry& e) { return e.id == entry.id; });
    // The entry is replaced where it stands, so the order of the list is kept.
    if (kept == entries.end())
        return;
    *kept = entry;
    writeAll(entries);
}

void OutboxStore::remove(const QString& id)
{
    QList<OutboxEntry> entries = readAll();
    if (entries.removeIf([&](const OutboxEntry& e) { return e.id == id; }) == 0)
        return;
    // The index first: a kill in between leaves a body nobody refers to, never an entry without its body.
    if (writeAll(entries))
        QFile::remove(bodyPath(id));
}

QList<OutboxEntry> OutboxStore::of(const QString& uid)
{
    QList<OutboxEntry> entries = readAll();
    entries.removeIf([&](const OutboxEntry& e) { return e.uid != uid; });
    return entries;
}

QByteArray OutboxStore::body(const QString& id)
{
    QFile file(bodyPath(id));
    // An empty id would otherwise name a file called just ".body".
    if (id.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QList<OutboxEntry> OutboxStore::readAll()
{
    QFile file(indexPath());
    // A missing index, as before the first message is kept, reads as an empty outbox.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<OutboxEntry> entries;
    // Entries without an id are dropped, since update() and remove() find an entry by its id.
    for (const QJsonValue& value : QJsonDocument::fromJson(file.readAll()).array())
        if (OutboxEntry e = fromJson(value.toObject()); !e.id.isEmpty())
            entries.append(e);
    return entries;
}

bool OutboxStore::writeAll(const QList<OutboxEntry>& entries)
{
    QJsonArray array;
    for (const OutboxEntry& e : entries)
        array.append(toJson(e));
    return writeFile(indexPath(), QJsonDocument(array).toJson(QJsonDocument::Compact));
}
