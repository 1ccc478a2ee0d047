#pragma once

#include <QByteArray>
#include <QString>

// QR-code pictures of post addresses, drawn as PNG (sharp edges survive scaling).
class QrCode {
public:
    // Empty when the text cannot be encoded (too long for a QR code).
    static QByteArray png(const QString& text, int moduleSize = 8, int quietZone = 4);
};
