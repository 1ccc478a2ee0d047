/*
 * Produces upload bodies in memory: one-colour images encoded by Qt and a 440 Hz tone from
 * ToneMp3.
 */
#include "TestMedia.h"
#include "demo/ToneMp3.h"

#include <QBuffer>
#include <QImage>

namespace {

QByteArray encoded(const char* format)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray out;
    // The buffer writes straight into `out` and must be open before the image is saved.
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return out;
}

} // namespace

QByteArray TestMedia::jpeg(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return out;
}

QByteArray TestMedia::png()
{
    return encoded("PNG");
}

QByteArray TestMedia::mp3(double seconds)
{
    return ToneMp3::encode(440.0, seconds);
}
