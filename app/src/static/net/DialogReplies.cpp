#include "DialogReplies.h"

#include "ReplyMember.h"
#include "static/GetNetData.h"

#include <QJsonArray>

using M = ReplyMember;

DialogMessage DialogMessage::parse(const QJsonObject& entry)
{
    DialogMessage m;
    m.id = M::idOf(entry, QStringLiteral("id")).value_or(QString());
    m.name = M::shownOrEmpty(entry, QStringLiteral("name"));
    m.photo = M::textOf(entry, QStringLiteral("photo")).value_or(QString());
    m.content = M::shownOrEmpty(entry, QStringLiteral("content"));
    m.datetime = M::shownOrEmpty(entry, QStringLiteral("datetime"));
    bool known = false;
    const int type = M::shownOrEmpty(entry, QStringLiteral("type")).toInt(&known);
    m.type = known ? type : 0;
    m.fromDoctor = GetNetData::isTrue(entry.value(QStringLiteral("from")));
    return m;
}

MessageHistoryReply MessageHistoryReply::parse(const QJsonObject& reply)
{
    MessageHistoryReply r;
    const std::optional<QJsonArray> entries = M::listOf(reply, QStringLiteral("resultlist"));
    if (!entries)
        return r;
    r.entries = entries->size();
    r.messages.emplace();
    for (const QJsonValue& entry : *entries)
        if (entry.isObject())
            r.messages->append(DialogMessage::parse(entry.toObject()));
    return r;
}
