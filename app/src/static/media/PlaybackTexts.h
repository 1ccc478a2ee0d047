#pragma once

#include "media/PlaybackFailure.h"

#include <QString>

// What the doctor is told when a recording does not play.
class PlaybackTexts {
public:
    static inline const QString FAILED = QStringLiteral("录音播放失败");
    static inline const QString NO_OUTPUT = QStringLiteral("没有可用的声音输出设备");

    PlaybackTexts() = delete;

    [[nodiscard]] static QString of(PlaybackFailure why)
    {
        return why == PlaybackFailure::NoOutput ? NO_OUTPUT : FAILED;
    }
};
