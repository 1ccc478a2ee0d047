#pragma once

#include "media/WavPlayer.h"
#include "time/Subscription.h"

// A WAV player that plays for the recording's length on the scheduler's clock.
class TimedWavPlayer : public WavPlayer {
    Q_OBJECT
public:
    using WavPlayer::WavPlayer;

    void play(const QByteArray& wav) override;
    void stop() override;
    bool isPlaying() const override { return m_end.isActive(); }
    const QByteArray& lastPlayed() const { return m_lastPlayed; }

private:
    QByteArray m_lastPlayed;
    Subscription m_end;
};
