#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

// Decodes picture files at the size they are needed and encodes JPEG.
// Safe to call from any thread; nothing here touches the display.
class PictureFile {
public:
    // Gives the decoded size for a picture whose header says `shown` (as the
    // picture is meant to be seen, its EXIF orientation applied).
    using Target = std::function<QSize(QSize shown)>;

    PictureFile() = delete;

    // Decodes `file` turned upright by its EXIF orientation, straight to the
    // size `target` gives for the size its header states: a large photo is
    // never decoded at full size first. Returns a null image when the file
    // cannot be opened or decoded or its header states no size.
    [[nodiscard]] static QImage readScaled(const QString& file, const Target& target);
    // The same for a picture held in memory.
    [[nodiscard]] static QImage readScaled(const QByteArray& data, const Target& target);
    // Encodes `image` as a baseline (not progressive), non-optimized JPEG of
    // `quality` (1–100). A picture with transparency is encoded as drawn on
    // black, so callers flatten it first. Returns empty bytes on failure.
    [[nodiscard]] static QByteArray encodeJpeg(const QImage& image, int quality);
};
