/*
 * Takes a picture from the chooser to the server and reports what was stored. open() hands the
 * chosen file to upload(), which wraps the column's request as a sender for PictureUpload and
 * checks the reply before calling back. Both are static and keep no state; what they need travels
 * inside the lambdas.
 */
#include "PostPicturePick.h"

#include "static/CameraWin.h"
#include "static/CommonInfoBall.h"
#include "static/net/ColumnEndpoints.h"

void PostPicturePick::open(Node* layer, Lifetime context, PictureUpload::DecodeFailure onFailure, Uploaded uploaded)
{
    if (!layer)
        return;
    // The same context goes to the chooser and on to the upload. The lambda passes a copy of
    // `uploaded`, so its own stays usable.
    new CameraWin(layer, context, [context, onFailure, uploaded = std::move(uploaded)](const QString& file) {
        upload(file, context, onFailure, uploaded);
    });
}

void PostPicturePick::upload(const QString& file, Lifetime context, PictureUpload::DecodeFailure onFailure,
                             Uploaded uploaded)
{
    // A failure the request client shows nothing for still gets a word.
    PictureUpload::Sender<ColumnReplies::StoredPicture> send = [](const QByteArray& jpeg, Lifetime life,
                                                                  ReplyOk<ColumnReplies::StoredPicture> ok) {
        ColumnEndpoints::addPicture(jpeg, life, std::move(ok), [] { CommonInfoBall::show(UPLOAD_FAILED); });
    };
    PictureUpload::start(
        file, std::move(send), context,
        [uploaded = std::move(uploaded)](const ColumnReplies::StoredPicture& reply) {
            if (!reply.picture) {
                CommonInfoBall::show(UPLOAD_FAILED);
                return;
            }
            // An empty callback is allowed; the picture is then uploaded and nobody is told.
            if (uploaded)
                uploaded(*reply.picture);
        },
        onFailure);
}
