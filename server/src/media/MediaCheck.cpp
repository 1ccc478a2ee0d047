#include "MediaCheck.h"

#include <QBuffer>
#include <QImageReader>

using namespace Qt::Literals::StringLiterals;

namespace {

quint8 byteAt(const QByteArray& data, qsizetype i)
{
    return static_cast<quint8>(data[i]);
}

// Offset of the first audio frame: after an ID3v2 tag when there is one.
qsizetype firstFrameOffset(const QByteArray& data)
{
    if (!data.startsWith("ID3") || data.size() < 10)
        return 0;
    qsizetype size = 0;
    for (int i = 6; i < 10; ++i) {
        if (byteAt(data, i) & 0x80)
            return -1; // tag sizes are sync-safe: the high bit is never set
        size = (size << 7) | byteAt(data, i);
    }
    const bool hasFooter = byteAt(data, 5) & 0x10;
    return 10 + size + (hasFooter ? 10 : 0);
}

bool isFrameHeader(const QByteArray& data, qsizetype at)
{
    if (at < 0 || at + 4 > data.size())
        return false;
    const quint8 b1 = byteAt(data, at + 1);
    const quint8 b2 = byteAt(data, at + 2);
    const bool sync = byteAt(data, at) == 0xFF && (b1 & 0xE0) == 0xE0;
    const bool version = ((b1 >> 3) & 0x03) != 0x01; // 01 is reserved
    const bool layer = ((b1 >> 1) & 0x03) != 0x00;   // 00 is reserved
    const bool bitrate = (b2 >> 4) != 0x0F;          // 1111 is invalid
    const bool sampleRate = ((b2 >> 2) & 0x03) != 0x03;
    return sync && version && layer && bitrate && sampleRate;
}

} // namespace

QString MediaCheck::jpeg(const QByteArray& data)
{
    if (data.isEmpty())
        return u"没有收到图片数据"_s;
    if (data.size() > MaxPictureBytes)
        return u"图片过大，不能超过 %1 MB"_s.arg(MaxPictureBytes / (1024 * 1024));
    if (data.size() < 4 || byteAt(data, 0) != 0xFF || byteAt(data, 1) != 0xD8 || byteAt(data, 2) != 0xFF)
        return u"图片格式错误，只接受 JPEG 图片"_s;
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    // Look at the size before decoding, so a small file cannot demand gigabytes.
    const QSize size = reader.size();
    if (!size.isValid())
        return u"图片无法解码，只接受 JPEG 图片"_s;
    if (size.width() > MaxPictureSide || size.height() > MaxPictureSide)
        return u"图片尺寸过大，宽和高不能超过 %1 像素"_s.arg(MaxPictureSide);
    if (reader.read().isNull())
        return u"图片无法解码，只接受 JPEG 图片"_s;
    return {};
}

QString MediaCheck::mp3(const QByteArray& data)
{
    if (data.isEmpty())
        return u"没有收到录音数据"_s;
    if (data.size() >= Mp3LimitBytes)
        return u"语音文件过大，不能上传（须小于 2 MB）"_s;
    if (!isFrameHeader(data, firstFrameOffset(data)))
        return u"录音格式错误，只接受 MP3 录音"_s;
    return {};
}
