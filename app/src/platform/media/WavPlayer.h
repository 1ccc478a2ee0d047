#pragma once

#include "PlaybackFailure.h"

#include <QByteArray>
#include <QObject>

// Plays a WAV recording (WavFile) from memory. play() starts it from the
// beginning, replacing what played before; stop() halts it; ended() follows
// the end of playback (not a stop). Without a sound output, or for bytes that
// are not such a recording, failed() follows instead, as a later event.
class WavPlayer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void play(const QByteArray& wav) = 0;
    virtual void stop() = 0;
    [[nodiscard]] virtual bool isPlaying() const = 0;

signals:
    void ended();
    void failed(PlaybackFailure why);
};
