/*
 * Keeps a patient's latest messages as a JSON array under one ReplyCache key. The constructor
 * loads the list, and each change that takes effect writes it back whole. Pages arrive newest
 * first and are turned round before they join the list, which runs oldest first.
 */
#include "KeptDialog.h"

#include "store/ReplyCache.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

// A message as the history script sends it, so that it is read back by the same parsing.
QJsonObject entryOf(const DialogMessage& message)
{
    return {{"id", message.id},
            {"name", message.name},
            {"photo", message.photo},
            {"content", message.content},
            {"datetime", message.datetime},
            {"type", message.type},
            {"from", message.fromDoctor ? 1 : 0}};
}

QList<DialogMessage> oldestFirst(const QList<DialogMessage>& newestFirst)
{
    QList<DialogMessage> out(newestFirst.crbegin(), newestFirst.crend());
    return out;
}

} // namespace

KeptDialog::KeptDialog(const QString& uid) : m_key(QStringLiteral("dialog\n") + uid)
{
    // A missing or unreadable entry gives an empty array, and so an empty list.
    const QJsonArray entries = QJsonDocument::fromJson(ReplyCache::find(m_key)).array();
    for (const QJsonValue& entry : entries)
        if (entry.isObject())
            m_messages.append(DialogMessage::parse(entry.toObject()));
}

void KeptDialog::replaceWithNewest(const QList<DialogMessage>& newestFirst)
{
    m_messages = oldestFirst(newestFirst);
    write();
}

void KeptDialog::addOlder(const QList<DialogMessage>& newestFirst)
{
    const qsizetype room = KEPT_MESSAGES - m_messages.size();
    if (room <= 0 || newestFirst.isEmpty())
        return;
    // With 40 kept and a page of 20, the first 10 are taken: the page's newest, which adjoin the
    // kept ones, so no gap opens.
    m_messages = oldestFirst(newestFirst.mid(0, room)) + m_messages;
    write();
}

void KeptDialog::addNewer(const QList<DialogMessage>& newestFirst)
{
    if (newestFirst.isEmpty())
        return;
    m_messages += oldestFirst(newestFirst);
    // 45 kept and 10 new make 55, so the first 5, the oldest, are cut.
    m_messages = m_messages.mid(std::max<qsizetype>(0, m_messages.size() - KEPT_MESSAGES));
    write();
}

void KeptDialog::write() const
{
    QJsonArray entries;
    for (const DialogMessage& message : m_messages)
        entries.append(entryOf(message));
    ReplyCache::keep(m_key, QJsonDocument(entries).toJson(QJsonDocument::Compact));
}
