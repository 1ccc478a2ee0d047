/*
 * Turns the JSON of a message page into typed values: MessageHistoryReply::parse() walks the list
 * and hands its objects to DialogMessage::parse(), where missing members fall back to defaults.
 */
#include "DialogReplies.h"

#include "ReplyFields.h"
#include "ReplyMember.h"
#include "static/GetNetData.h"

#include <QJsonArray>

using M = ReplyMember;

DialogMessage DialogMessage::parse(const QJsonObject& entry)
{
    DialogMessage m;
    m.id = M::idOf(entry, QStringLiteral("id")).value_or(QString());
    m.photo = M::textOf(entry, QStringLiteral("photo")).value_or(QString());
    ReplyFields::setShown(
        m, entry,
        {{&DialogMessage::name, "name"}, {&DialogMessage::content, "content"}, {&DialogMessage::datetime, "datetime"}});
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
    // Set even for an empty list, so that a page without messages differs from a reply without a
    // list. With 20 entries of which one is no object, `entries` is 20 and `messages` holds 19, so
    // the page still counts as full.
    r.messages.emplace();
    for (const QJsonValue& entry : *entries)
        if (entry.isObject())
            r.messages->append(DialogMessage::parse(entry.toObject()));
    return r;
}
