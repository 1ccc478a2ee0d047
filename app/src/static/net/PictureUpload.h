#pragma once

#include "static/GetNetData.h"

#include <QByteArray>
#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>

#include <functional>

class LoadingInfoMC;

// The steps every caller runs on a picked picture: decode it off the
// interface thread straight to the size it is sent at, fit it with
// getZoomDraw, flatten it onto white, encode it as a baseline JPEG of
// quality 80 and send the bytes as the raw body of an upload script.
//
//     PictureUpload::start(file, PictureUpload::toColumn(), lifetime(),
//                          [this](const QJsonObject& reply) { addThumb(reply); },
//                          PictureUpload::DecodeFailure::Toast);
class PictureUpload : public QObject {
    Q_OBJECT
public:
    static constexpr int MAX_WIDTH = 720;        // a picture as wide as tall or wider
    static constexpr int MAX_TALL_HEIGHT = 1280; // a picture taller than wide
    static constexpr int JPEG_QUALITY = 80;

    using Ok = GetNetData::Ok;
    // Sends the JPEG bytes through one upload script; `ok` runs while `context` lives.
    using Sender = std::function<void(const QByteArray& jpeg, Lifetime context, Ok ok)>;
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
    static void start(const QString& file, Sender send, Lifetime context, Ok ok, DecodeFailure onFailure);

    // add_picture.php (the column posts).
    [[nodiscard]] static Sender toColumn();
    // add_message_picture.php to patient `uid` (the patient dialog).
    [[nodiscard]] static Sender toDialog(const QString& uid);

    static inline const QString DECODE_FAILED = QStringLiteral("加载图片出错！");

private:
    PictureUpload(Sender send, Lifetime context, Ok ok, DecodeFailure onFailure);
    void prepared();

    Sender m_send;
    Lifetime m_context;
    Ok m_ok;
    DecodeFailure m_onFailure;
    QPointer<LoadingInfoMC> m_overlay;
    QFutureWatcher<QByteArray> m_watcher;
};
