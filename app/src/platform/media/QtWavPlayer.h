/*
 * Declares a WAV player whose sink pointer doubles as its playing state.
 */
#pragma once

#include "WavPlayer.h"

#include <QBuffer>

class QAudioSink;

// Plays WAV bytes through QAudioSink on the default output.
class QtWavPlayer : public WavPlayer {
    Q_OBJECT
public:
    using WavPlayer::WavPlayer;
    ~QtWavPlayer() override;

    void play(const QByteArray& wav) override;
    void stop() override;
    bool isPlaying() const override { return m_sink != nullptr; }

private:
    void failSoon(PlaybackFailure why);
    void release();

    QAudioSink* m_sink = nullptr;
    // Must stay open and unchanged while m_sink plays, since the sink reads from it.
    QBuffer m_pcm;
};
