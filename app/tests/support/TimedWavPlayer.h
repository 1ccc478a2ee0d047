#pragma once

#include "media/WavPlayer.h"
#include "time/Subscription.h"

// A WAV player that plays for the recording's length on the scheduler's
// clock; without sound output it fails at once, as a later event.
class TimedWavPlayer : public WavPlayer {
    Q_OBJECT
public:
    explicit TimedWavPlayer(bool hasOutput = true, QObject* parent = nullptr)
        : WavPlayer(parent), m_hasOutput(hasOutput)
    {
    }

    void play(const QByteArray& wav) override;
    void stop() override;
    bool isPlaying() const override { return m_end.isActive(); }
    const QByteArray& lastPlayed() const { return m_lastPlayed; }

private:
    bool m_hasOutput;
    QByteArray m_lastPlayed;
    Subscription m_end;
};
