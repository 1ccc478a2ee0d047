#include "PostReply.h"

#include "static/net/ReplyMember.h"

#include <limits>

namespace PostReply {

std::optional<QString> title(const QJsonObject& reply)
{
    return ReplyMember::textOf(reply, QStringLiteral("title"));
}

QString text(const QJsonObject& reply, const QString& key)
{
    return ReplyMember::textOf(reply, key).value_or(QString());
}

uint pictureId(const QJsonObject& object, const QString& key)
{
    const std::optional<QString> id = ReplyMember::idOf(object, key);
    bool ok = false;
    // Parsed in 64 bits so that an id too large for uint is caught by the range check: 4294967297
    // gives 0, where a bare cast would wrap to 1.
    const qulonglong number = id ? id->toULongLong(&ok) : 0;
    return ok && number <= std::numeric_limits<uint>::max() ? uint(number) : 0;
}

uint thumbId(const QJsonObject& reply)
{
    return pictureId(reply, QStringLiteral("thumbid"));
}

QList<QPair<uint, QString>> pictures(const QJsonObject& reply)
{
    QList<QPair<uint, QString>> out;
    const QJsonArray list = ReplyMember::listOf(reply, QStringLiteral("picturelist")).value_or(QJsonArray());
    for (const QJsonValue& element : list) {
        const QJsonObject picture = element.toObject();
        const uint id = pictureId(picture, QStringLiteral("id"));
        if (id != 0)
            out.append({id, text(picture, QStringLiteral("url"))});
    }
    return out;
}

} // namespace PostReply
