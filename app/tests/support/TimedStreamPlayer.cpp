/*
 * The scheduled end is the whole playing state: play() sets it and stop() drops it.
 */
#include "TimedStreamPlayer.h"

#include "time/Scheduler.h"

#include <algorithm>

TimedStreamPlayer::TimedStreamPlayer(const QUrl& url, qint64 durationMs, QObject* parent)
    : StreamPlayer(parent), m_url(url), m_durationMs(durationMs)
{
}

void TimedStreamPlayer::play()
{
    ++m_plays;
    m_end = Scheduler::instance()->callLater(std::max<qint64>(m_durationMs, 0), Lifetime(this), [this] {
        // Reset before the signal, so listeners already see isPlaying() as false.
        m_end.reset();
        emit ended();
    });
}

void TimedStreamPlayer::stop()
{
    m_end.reset();
}
