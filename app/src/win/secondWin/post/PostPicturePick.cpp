#include "PostPicturePick.h"

#include "PostReply.h"
#include "static/CameraWin.h"
#include "static/CommonInfoBall.h"
#include "static/net/ColumnEndpoints.h"
#include "static/net/ReplyMember.h"

void PostPicturePick::open(Node* layer, Lifetime context, PictureUpload::DecodeFailure onFailure, Uploaded uploaded)
{
    if (!layer)
        return;
    new CameraWin(layer, context, [context, onFailure, uploaded = std::move(uploaded)](const QString& file) {
        upload(file, context, onFailure, uploaded);
    });
}

void PostPicturePick::upload(const QString& file, Lifetime context, PictureUpload::DecodeFailure onFailure,
                             Uploaded uploaded)
{
    // A failure the request client shows nothing for still gets a word.
    PictureUpload::Sender send = [](const QByteArray& jpeg, Lifetime life, PictureUpload::Ok ok) {
        ColumnEndpoints::addPicture(jpeg, life, std::move(ok), [] { CommonInfoBall::show(UPLOAD_FAILED); });
    };
    PictureUpload::start(
        file, std::move(send), context,
        [uploaded = std::move(uploaded)](const QJsonObject& reply) {
            const std::optional<Stored> picture = storedOf(reply);
            if (!picture) {
                CommonInfoBall::show(UPLOAD_FAILED);
                return;
            }
            if (uploaded)
                uploaded(*picture);
        },
        onFailure);
}

std::optional<PostPicturePick::Stored> PostPicturePick::storedOf(const QJsonObject& reply)
{
    const uint id = PostReply::pictureId(reply, QStringLiteral("id"));
    const std::optional<QString> url = ReplyMember::textOf(reply, QStringLiteral("picture"));
    if (id == 0 || !url)
        return std::nullopt;
    return Stored{id, *url};
}
