#pragma once

#include "PlaybackFailure.h"

#include <QObject>
#include <QUrl>

// A stored recording played from its address. It starts loading when made;
// play() starts from the beginning (a playing one restarts), stop() halts it,
// and ended() follows the end of playback (not a stop). A recording that
// cannot be played (no sound output, a bad address or stream) reports
// failed() instead, as a later event, so a caller's "playing" state never
// hangs and the doctor can be told why nothing is heard.
class StreamPlayer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    [[nodiscard]] virtual QUrl url() const = 0;
    virtual void play() = 0;
    virtual void stop() = 0;
    [[nodiscard]] virtual bool isPlaying() const = 0;

signals:
    void ended();
    void failed(PlaybackFailure why);
};
