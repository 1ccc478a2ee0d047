/*
 * Stands in for sound with one scheduled callback, held in m_end, that finishes as either ended()
 * or failed().
 */
#include "TimedWavPlayer.h"

#include "media/Microphone.h"
#include "media/WavFile.h"
#include "time/Scheduler.h"

void TimedWavPlayer::play(const QByteArray& wav)
{
    m_lastPlayed = wav;
    const auto lengthMs = qint64(WavFile::pcm(wav).size()) * 1000 / Microphone::SAMPLE_RATE;
    const bool plays = m_hasOutput;
    m_end = Scheduler::instance()->callLater(plays ? lengthMs : 0, Lifetime(this), [this, plays] {
        // Cleared before the signal, so a slot sees isPlaying() false and may call play() again
        // without losing the new handle.
        m_end.reset();
        if (plays)
            emit ended();
        else
            emit failed(PlaybackFailure::NoOutput);
    });
}

void TimedWavPlayer::stop()
{
    m_end.reset();
}
