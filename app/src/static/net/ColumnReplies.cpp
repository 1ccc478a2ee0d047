#include "ColumnReplies.h"

#include "ReplyMember.h"
#include "static/GetNetData.h"

#include <limits>

namespace ColumnReplies {

namespace {
QString textOrEmpty(const QJsonObject& reply, const QString& key)
{
    return ReplyMember::textOf(reply, key).value_or(QString());
}

// A positive id that fits a picture id; 0 otherwise.
uint pictureId(const QJsonObject& object, const QString& key)
{
    const std::optional<QString> id = ReplyMember::idOf(object, key);
    bool ok = false;
    const qulonglong number = id ? id->toULongLong(&ok) : 0;
    return ok && number <= std::numeric_limits<uint>::max() ? uint(number) : 0;
}
} // namespace

Post Post::parse(const QJsonObject& entry)
{
    Post post;
    post.id = ReplyMember::idOf(entry, QStringLiteral("id")).value_or(QString()).toLongLong();
    post.title = ReplyMember::shownOrEmpty(entry, QStringLiteral("title"));
    post.abstract = textOrEmpty(entry, QStringLiteral("abstract"));
    post.thumb = textOrEmpty(entry, QStringLiteral("thumb"));
    post.sharelink = textOrEmpty(entry, QStringLiteral("sharelink"));
    post.qrcode = textOrEmpty(entry, QStringLiteral("qrcode"));
    post.good = ReplyMember::countOf(entry, QStringLiteral("good"));
    post.date = textOrEmpty(entry, QStringLiteral("datetime")).section(QLatin1Char(' '), 0, 0);
    return post;
}

PostDetails PostDetails::parse(const QJsonObject& reply)
{
    PostDetails details;
    details.title = ReplyMember::textOf(reply, QStringLiteral("title"));
    details.content = textOrEmpty(reply, QStringLiteral("content"));
    details.link = textOrEmpty(reply, QStringLiteral("link"));
    details.thumb = textOrEmpty(reply, QStringLiteral("thumb"));
    details.thumbId = pictureId(reply, QStringLiteral("thumbid"));
    for (const QJsonValue& element : ReplyMember::listOf(reply, QStringLiteral("picturelist")).value_or(QJsonArray())) {
        const QJsonObject picture = element.toObject();
        const uint id = pictureId(picture, QStringLiteral("id"));
        if (id != 0)
            details.pictures.append({id, textOrEmpty(picture, QStringLiteral("url"))});
    }
    return details;
}

StoredPicture StoredPicture::parse(const QJsonObject& reply)
{
    const uint id = pictureId(reply, QStringLiteral("id"));
    const std::optional<QString> url = ReplyMember::textOf(reply, QStringLiteral("picture"));
    if (id == 0 || !url)
        return {};
    return {Picture{id, *url}};
}

StoredVoice StoredVoice::parse(const QJsonObject& reply)
{
    if (!GetNetData::isSuccess(reply.value(QStringLiteral("result"))))
        return {};
    return {true, textOrEmpty(reply, QStringLiteral("url"))};
}

} // namespace ColumnReplies
