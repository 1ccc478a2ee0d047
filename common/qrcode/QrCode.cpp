/*
 * Turns text into a QR symbol with libqrencode and paints its modules into an 8-bit grey image;
 * png() encodes that same image in memory.
 */
#include "QrCode.h"

#include <QBuffer>

#include <algorithm>
#include <memory>
#include <qrencode.h>

QImage QrCode::image(const QString& text, int moduleSize, int quietZone)
{
    if (text.isEmpty() || moduleSize <= 0 || quietZone < 0)
        return {};
    const QByteArray utf8 = text.toUtf8();
    // Version 0 lets the library pick the smallest symbol that fits. The deleter frees the symbol
    // on each return path.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString(utf8.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1), &QRcode_free);
    if (!code)
        return {};
    const int modules = code->width;
    // The quiet zone counts on both sides: 21 modules, zone 4 and size 8 give (21 + 8) * 8 = 232
    // pixels.
    const int side = (modules + 2 * quietZone) * moduleSize;
    QImage picture(side, side, QImage::Format_Grayscale8);
    picture.fill(255);
    for (int y = 0; y < modules; ++y) {
        for (int x = 0; x < modules; ++x) {
            // Bit 0 of a module's byte is its colour, 1 for black; the other bits are the
            // library's flags.
            if (!(code->data[y * modules + x] & 1))
                continue;
            for (int dy = 0; dy < moduleSize; ++dy) {
                uchar* line = picture.scanLine((y + quietZone) * moduleSize + dy);
                std::fill_n(line + (x + quietZone) * moduleSize, moduleSize, uchar(0));
            }
        }
    }
    return picture;
}

QByteArray QrCode::png(const QString& text, int moduleSize, int quietZone)
{
    const QImage picture = image(text, moduleSize, quietZone);
    if (picture.isNull())
        return {};
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return out;
}
