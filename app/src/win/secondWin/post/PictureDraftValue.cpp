/*
 * Converts stored pictures to JSON and back, the list functions applying the single-picture ones
 * to each element in order.
 */
#include "PictureDraftValue.h"

#include <QJsonObject>

QJsonValue PictureDraftValue::of(const ColumnReplies::Picture& picture)
{
    // The wider signed type holds every 32-bit unsigned id without turning it negative.
    return QJsonObject{{QStringLiteral("id"), qint64(picture.id)}, {QStringLiteral("url"), picture.url}};
}

ColumnReplies::Picture PictureDraftValue::picture(const QJsonValue& value)
{
    const QJsonObject object = value.toObject();
    // A missing or mistyped id reads as 0 and a missing address as an empty string.
    return {uint(object.value(QStringLiteral("id")).toInteger()), object.value(QStringLiteral("url")).toString()};
}

QJsonArray PictureDraftValue::ofList(const QList<ColumnReplies::Picture>& pictures)
{
    QJsonArray array;
    for (const ColumnReplies::Picture& picture : pictures)
        array.append(of(picture));
    return array;
}

QList<ColumnReplies::Picture> PictureDraftValue::list(const QJsonValue& value)
{
    QList<ColumnReplies::Picture> pictures;
    for (const QJsonValue& item : value.toArray())
        pictures.append(picture(item));
    return pictures;
}
