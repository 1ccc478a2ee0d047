#pragma once

#include <QByteArray>
#include <QString>

// Decides whether an uploaded body is what a script accepts. Each check returns an
// empty text when the data is acceptable, otherwise the refusal text.
class MediaCheck {
public:
    static QString jpeg(const QByteArray& data);
    static QString mp3(const QByteArray& data);

    static constexpr qint64 MaxPictureBytes = 8 * 1024 * 1024;
    static constexpr qint64 Mp3LimitBytes = 2097152; // recordings must be smaller
    static constexpr int MaxPictureSide = 8000;
    static constexpr qint64 MaxPicturePixels = 50'000'000;
    static constexpr int MaxDecodesAtOnce = 2;
    // Consecutive MPEG audio frames a recording must start with.
    static constexpr int MinFrames = 4;
};
