#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// QR-code pictures of addresses: black modules on white with a quiet zone,
// each module a square of whole pixels (sharp edges survive scaling).
class QrCode {
public:
    // Returns the picture of `text`; a null image when the text is empty or
    // cannot be encoded (too long for a QR code).
    static QImage image(const QString& text, int moduleSize = 8, int quietZone = 4);
    // Returns the same picture as PNG; empty when image() is null.
    static QByteArray png(const QString& text, int moduleSize = 8, int quietZone = 4);
};
