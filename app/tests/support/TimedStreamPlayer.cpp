/*
 * Plays on the scheduler's clock: play() sets a timer that ends or fails the playback, and m_end
 * holds that timer.
 */
#include "TimedStreamPlayer.h"

#include "time/Scheduler.h"

TimedStreamPlayer::TimedStreamPlayer(const QUrl& url, qint64 durationMs, bool hasOutput, QObject* parent)
    : StreamPlayer(parent), m_url(url), m_durationMs(durationMs), m_hasOutput(hasOutput)
{
}

void TimedStreamPlayer::play()
{
    ++m_plays;
    const bool plays = m_hasOutput && m_durationMs >= 0;
    const PlaybackFailure why = m_hasOutput ? PlaybackFailure::Unplayable : PlaybackFailure::NoOutput;
    m_end = Scheduler::instance()->callLater(plays ? m_durationMs : 0, Lifetime(this), [this, plays, why] {
        // Reset before the signal, so a slot finds isPlaying() false and can call play() again
        // without losing the new timer.
        m_end.reset();
        if (plays)
            emit ended();
        else
            emit failed(why);
    });
}

void TimedStreamPlayer::stop()
{
    m_end.reset();
}
