/*
 * Turns a picture file into JPEG bytes on a worker thread, then hands them to the bound sender
 * from prepared(). startSending() creates an object that deletes itself once prepared() has run;
 * the worker captures only the file path and so touches none of its members. fitSize() serves
 * twice, as the size rule given to the decoder and as the size of the final drawing.
 */
#include "PictureUpload.h"

#include "ColumnEndpoints.h"
#include "DialogEndpoints.h"
#include "loading/LoadingInfoMC.h"
#include "media/PictureFile.h"
#include "static/CommonInfoBall.h"
#include "static/GlobalConstant.h"

#include <QPainter>
#include <QtConcurrent>

namespace {

// JPEG has no alpha channel, so transparent parts are settled as white here before encoding.
QImage flattenOntoWhite(const QImage& image)
{
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    return flat;
}

QByteArray fitAndEncode(QImage decoded)
{
    // The empty bytes are what prepared() takes as a failed decode.
    if (decoded.isNull())
        return {};
    const QSize size = PictureUpload::fitSize(decoded.size());
    // The decoded copy goes as soon as the fitted one is drawn.
    const QImage fitted = GlobalConstant::getZoomDraw(std::move(decoded), size.width(), size.height(), /*full=*/true);
    return PictureFile::encodeJpeg(flattenOntoWhite(fitted), PictureUpload::JPEG_QUALITY);
}

} // namespace

QSize PictureUpload::fitSize(QSize decoded)
{
    const qint64 w = decoded.width();
    const qint64 h = decoded.height();
    if (w <= 0 || h <= 0)
        return {};
    if (w < h) {
        if (h <= MAX_TALL_HEIGHT)
            return decoded;
        // 1000 x 4000 becomes 320 x 1280 (1280 * 1000 / 4000). A 1 x 5000 strip would come to
        // width 0 and is held at 1. The 64-bit operands keep the product from overflowing.
        return QSize(std::max<qint64>(1, MAX_TALL_HEIGHT * w / h), MAX_TALL_HEIGHT);
    }
    if (w <= MAX_WIDTH)
        return decoded;
    // Squares come this way too; 1440 x 1080 becomes 720 x 540.
    return QSize(MAX_WIDTH, std::max<qint64>(1, MAX_WIDTH * h / w));
}

QByteArray PictureUpload::prepare(const QString& file)
{
    return fitAndEncode(PictureFile::readScaled(file, &PictureUpload::fitSize));
}

QByteArray PictureUpload::prepare(const QByteArray& picture)
{
    return fitAndEncode(PictureFile::readScaled(picture, &PictureUpload::fitSize));
}

void PictureUpload::startSending(const QString& file, Send send, Lifetime context, DecodeFailure onFailure)
{
    auto* upload = new PictureUpload(std::move(send), context, onFailure);
    // Connected before setFuture(), so that a worker that ends at once is still noticed.
    connect(&upload->m_watcher, &QFutureWatcher<QByteArray>::finished, upload, &PictureUpload::prepared);
    upload->m_watcher.setFuture(QtConcurrent::run([file] { return prepare(file); }));
}

PictureUpload::PictureUpload(Send send, Lifetime context, DecodeFailure onFailure)
    : m_send(std::move(send)), m_context(context), m_onFailure(onFailure)
{
    if (GlobalConstant::myStage)
        m_overlay = new LoadingInfoMC();
}

void PictureUpload::prepared()
{
    // Scheduled up front to cover each early return; the object stays usable until control is back
    // in the event loop.
    deleteLater();
    if (m_overlay)
        m_overlay->removeFromParent();
    if (!m_context.isAlive())
        return;
    const QByteArray jpeg = m_watcher.result();
    if (jpeg.isEmpty()) {
        if (m_onFailure == DecodeFailure::Toast)
            CommonInfoBall::show(DECODE_FAILED);
        return;
    }
    m_send(jpeg, m_context);
}

PictureUpload::Sender<ColumnReplies::StoredPicture> PictureUpload::toColumn()
{
    return [](const QByteArray& jpeg, Lifetime context, ReplyOk<ColumnReplies::StoredPicture> ok) {
        ColumnEndpoints::addPicture(jpeg, context, std::move(ok));
    };
}

PictureUpload::Sender<AcceptedReply> PictureUpload::toDialog(const QString& uid)
{
    return [uid](const QByteArray& jpeg, Lifetime context, ReplyOk<AcceptedReply> ok) {
        DialogEndpoints::addMessagePicture(uid, jpeg, context, std::move(ok));
    };
}
