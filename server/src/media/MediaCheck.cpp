#include "MediaCheck.h"

#include <QBuffer>
#include <QImageReader>
#include <QSemaphore>

#include <optional>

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

struct FrameHeader {
    int version = 0; // 1 MPEG-1, 2 MPEG-2, 25 MPEG-2.5
    int layer = 0;
    int sampleRate = 0;
    qsizetype length = 0; // bytes of the whole frame, header included
};

constexpr int MaxBitrateIndex = 14;

// Kilobits per second by bitrate index 1..14 (0 is free format: no length known).
int bitrate(int version, int layer, int index)
{
    static const int mpeg1[3][MaxBitrateIndex] = {
        {32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
        {32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
        {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
    };
    static const int mpeg2Layer1[MaxBitrateIndex] = {32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256};
    static const int mpeg2Layer23[MaxBitrateIndex] = {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    if (version == 1)
        return mpeg1[layer - 1][index - 1];
    return layer == 1 ? mpeg2Layer1[index - 1] : mpeg2Layer23[index - 1];
}

std::optional<FrameHeader> frameAt(const QByteArray& data, qsizetype at)
{
    if (at < 0 || at + 4 > data.size())
        return std::nullopt;
    const quint8 b1 = byteAt(data, at + 1);
    const quint8 b2 = byteAt(data, at + 2);
    if (byteAt(data, at) != 0xFF || (b1 & 0xE0) != 0xE0)
        return std::nullopt;
    static const int versions[4] = {25, 0, 2, 1}; // 01 is reserved
    static const int layers[4] = {0, 3, 2, 1};    // 00 is reserved
    const int bitrateIndex = b2 >> 4;
    const int rateIndex = (b2 >> 2) & 0x03;
    FrameHeader frame;
    frame.version = versions[(b1 >> 3) & 0x03];
    frame.layer = layers[(b1 >> 1) & 0x03];
    if (frame.version == 0 || frame.layer == 0 || bitrateIndex == 0 || bitrateIndex > MaxBitrateIndex || rateIndex == 3)
        return std::nullopt;
    static const int rates[3] = {44100, 48000, 32000};
    frame.sampleRate = rates[rateIndex] / (frame.version == 1 ? 1 : frame.version == 2 ? 2 : 4);
    const qint64 bitsPerSecond = qint64(bitrate(frame.version, frame.layer, bitrateIndex)) * 1000;
    const int padding = (b2 >> 1) & 0x01;
    if (frame.layer == 1)
        frame.length = (12 * bitsPerSecond / frame.sampleRate + padding) * 4;
    else if (frame.layer == 3 && frame.version != 1)
        frame.length = 72 * bitsPerSecond / frame.sampleRate + padding;
    else
        frame.length = 144 * bitsPerSecond / frame.sampleRate + padding;
    return frame;
}

// A single frame header is four bytes anything could start with; a run of frames,
// each starting where the previous one's length says, is an MPEG audio stream.
bool startsWithFrames(const QByteArray& data, qsizetype at, int count)
{
    const std::optional<FrameHeader> first = frameAt(data, at);
    std::optional<FrameHeader> frame = first;
    for (int i = 0; i < count; ++i) {
        if (!frame || frame->version != first->version || frame->layer != first->layer ||
            frame->sampleRate != first->sampleRate)
            return false;
        at += frame->length;
        if (at > data.size())
            return false;
        if (i + 1 < count)
            frame = frameAt(data, at);
    }
    return true;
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
    // The decoder fills a cut-off picture with grey and calls it a success; a whole one
    // ends with its end-of-image marker.
    if (!data.endsWith("\xFF\xD9"))
        return u"图片无法解码，只接受 JPEG 图片"_s;
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    // Qt's default decoding limit (128 MiB) is below the largest picture taken.
    static const bool limitRaised = [] {
        QImageReader::setAllocationLimit(int(MaxPicturePixels * 4 / (1024 * 1024)) + 1);
        return true;
    }();
    Q_UNUSED(limitRaised);
    QImageReader reader(&buffer, "jpeg");
    // Look at the size before decoding, so a small file cannot demand gigabytes.
    const QSize size = reader.size();
    if (!size.isValid())
        return u"图片无法解码，只接受 JPEG 图片"_s;
    if (size.width() > MaxPictureSide || size.height() > MaxPictureSide)
        return u"图片尺寸过大，宽和高不能超过 %1 像素"_s.arg(MaxPictureSide);
    if (qint64(size.width()) * size.height() > MaxPicturePixels)
        return u"图片尺寸过大，不能超过 %1 万像素"_s.arg(MaxPicturePixels / 10000);
    // A decode holds up to 200 MB: a few uploads at once must not add up to gigabytes.
    static QSemaphore decoders(MaxDecodesAtOnce);
    decoders.acquire();
    const QSemaphoreReleaser slot(decoders);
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
    if (!startsWithFrames(data, firstFrameOffset(data), MinFrames))
        return u"录音格式错误，只接受 MP3 录音"_s;
    return {};
}
