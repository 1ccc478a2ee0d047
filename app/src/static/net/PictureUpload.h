#pragma once

#include "AcceptedReply.h"
#include "ColumnReplies.h"
#include "TypedReply.h"

#include <QByteArray>
#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>

#include <functional>
#include <type_traits>

class LoadingInfoMC;

// The steps every caller runs on a picked picture: decode it off the
// interface thread straight to the size it is sent at, fit it with
// getZoomDraw, flatten it onto white, encode it as a baseline JPEG of
// quality 80 and send the bytes as the raw body of an upload script.
//
//     PictureUpload::start(file, PictureUpload::toColumn(), lifetime(),
//                          [this](const ColumnReplies::StoredPicture& reply) { addThumb(reply); },
//                          PictureUpload::DecodeFailure::Toast);
class PictureUpload : public QObject {
    Q_OBJECT
public:
    static constexpr int MAX_WIDTH = 720;        // a picture as wide as tall or wider
    static constexpr int MAX_TALL_HEIGHT = 1280; // a picture taller than wide
    static constexpr int JPEG_QUALITY = 80;

    // Sends the JPEG bytes through one upload script; `ok` gets its parsed reply while `context` lives.
    template <class Reply>
    using Sender = std::function<void(const QByteArray& jpeg, Lifetime context, ReplyOk<Reply> ok)>;
    enum class DecodeFailure { Toast, Quiet };

    // Returns the size a decoded picture of `decoded` is sent at: within 720
    // wide, or within 1280 high when taller than wide; the aspect kept, each
    // side cut to whole pixels and at least 1.
    [[nodiscard]] static QSize fitSize(QSize decoded);
    // Decodes, fits, flattens and encodes `file` (see above); empty bytes when
    // it cannot be decoded. Slow: runs on any thread but the interface's.
    [[nodiscard]] static QByteArray prepare(const QString& file);
    [[nodiscard]] static QByteArray prepare(const QByteArray& picture);

    // Uploads `file` through `send`; self-owned. The loading overlay shows
    // while it decodes. A picture that cannot be decoded sends nothing and,
    // with DecodeFailure::Toast, shows "加载图片出错！". Once `context` is
    // over nothing more is shown or sent, but the overlay still goes.
    template <class Reply>
    static void start(const QString& file, Sender<Reply> send, Lifetime context,
                      std::type_identity_t<ReplyOk<Reply>> ok, DecodeFailure onFailure)
    {
        startSending(
            file,
            [send = std::move(send), ok = std::move(ok)](const QByteArray& jpeg, Lifetime life) {
                send(jpeg, life, ok);
            },
            context, onFailure);
    }

    // add_picture.php (the column posts).
    [[nodiscard]] static Sender<ColumnReplies::StoredPicture> toColumn();
    // add_message_picture.php to patient `uid` (the patient dialog).
    [[nodiscard]] static Sender<AcceptedReply> toDialog(const QString& uid);

    static inline const QString DECODE_FAILED = QStringLiteral("加载图片出错！");

private:
    // A sender with its reply's callback bound.
    using Send = std::function<void(const QByteArray& jpeg, Lifetime context)>;

    static void startSending(const QString& file, Send send, Lifetime context, DecodeFailure onFailure);
    PictureUpload(Send send, Lifetime context, DecodeFailure onFailure);
    void prepared();

    Send m_send;
    Lifetime m_context;
    DecodeFailure m_onFailure;
    QPointer<LoadingInfoMC> m_overlay;
    QFutureWatcher<QByteArray> m_watcher;
};
