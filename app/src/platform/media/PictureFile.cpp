/*
 * Decodes pictures from a file or from memory through one shared path, readFrom(), and encodes
 * images to JPEG in memory. The size is read first, the caller's target turns it into the wanted
 * one, and only then are pixels decoded.
 */
#include "PictureFile.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>

namespace {

QImage readFrom(QIODevice* device, const PictureFile::Target& target)
{
    QImageReader reader(device);
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    if (!stored.isValid() || stored.isEmpty())
        return {};
    // The reader scales before it turns the picture upright: a quarter turn swaps the sides.
    const bool turned = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
    // The Rotate90 bit is also set in the 270 degree and the mirrored quarter turns. A photo
    // stored as 4000x3000 is shown as 3000x4000; a target of 750x1000 is transposed back to
    // 1000x750 for the reader.
    const QSize shown = turned ? stored.transposed() : stored;
    QSize wanted = target(shown);
    if (!wanted.isValid() || wanted.isEmpty())
        return {};
    if (turned)
        wanted.transpose();
    if (wanted != stored)
        reader.setScaledSize(wanted);
    return reader.read();
}

} // namespace

QImage PictureFile::readScaled(const QString& file, const Target& target)
{
    QFile device(file);
    if (!device.open(QIODevice::ReadOnly))
        return {};
    return readFrom(&device, target);
}

QImage PictureFile::readScaled(const QByteArray& data, const Target& target)
{
    QBuffer device;
    device.setData(data);
    device.open(QIODevice::ReadOnly);
    return readFrom(&device, target);
}

QByteArray PictureFile::encodeJpeg(const QImage& image, int quality)
{
    if (image.isNull())
        return {};
    QByteArray bytes;
    QBuffer device(&bytes);
    device.open(QIODevice::WriteOnly);
    QImageWriter writer(&device, "jpeg");
    // Out of range values are pulled in: 0 becomes 1 and 150 becomes 100.
    writer.setQuality(std::clamp(quality, 1, 100));
    writer.setOptimizedWrite(false);
    writer.setProgressiveScanWrite(false);
    if (!writer.write(image))
        return {};
    return bytes;
}
