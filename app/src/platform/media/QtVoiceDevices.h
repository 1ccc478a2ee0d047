#pragma once

#include "VoiceDevices.h"

// Qt Multimedia's microphone and players, LAME's encoder.
class QtVoiceDevices : public VoiceDevices {
    Q_OBJECT
public:
    Microphone* createMicrophone(QObject* owner) override;
    Mp3Encoder* createMp3Encoder(QObject* owner) override;
    StreamPlayer* createStreamPlayer(const QUrl& url, QObject* owner) override;
    WavPlayer* createWavPlayer(QObject* owner) override;
    // Whether the system lists a sound output; players play only then (an
    // audio back end may crash when asked to play without one).
    [[nodiscard]] static bool hasAudioOutput();
};
