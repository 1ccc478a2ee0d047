#pragma once

#include "time/Lifetime.h"

#include <QByteArray>
#include <QObject>

#include <functional>

// Turns a WAV recording (WavFile) into an MP3 stream away from the interface
// thread. Each encode() is a job of its own: its completion comes once, as a
// later event on the interface thread, with that recording's MP3, and not at
// all once `context` is over or the encoder is gone.
class Mp3Encoder : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(const QByteArray& mp3)>;

    using QObject::QObject;
    virtual void encode(const QByteArray& wav, Lifetime context, Done done) = 0;
};
