/*
 * Turns a recording's size into a playing time and schedules ended() for it.
 */
#include "TimedWavPlayer.h"

#include "media/Microphone.h"
#include "media/WavFile.h"
#include "time/Scheduler.h"

void TimedWavPlayer::play(const QByteArray& wav)
{
    m_lastPlayed = wav;
    // Multiplying first keeps fractions of a second.
    const auto lengthMs = qint64(WavFile::pcm(wav).size()) * 1000 / Microphone::SAMPLE_RATE;
    m_end = Scheduler::instance()->callLater(lengthMs, Lifetime(this), [this] {
        // Listeners to ended() must find playback over.
        m_end.reset();
        emit ended();
    });
}

void TimedWavPlayer::stop()
{
    m_end.reset();
}
