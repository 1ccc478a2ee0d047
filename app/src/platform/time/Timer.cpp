/*
 * Builds repeating and counted timers out of one-shot scheduler calls: arm() books one call, and
 * fire() counts it and books the next until the count is reached.
 */
#include "Timer.h"

#include "Scheduler.h"

Timer::Timer(Lifetime context, qint64 intervalMs, int repeatCount)
    : m_context(std::move(context)), m_interval(intervalMs), m_repeat(repeatCount)
{
    Q_ASSERT_X(repeatCount >= 0, "Timer", "a negative repeat count");
}

void Timer::start()
{
    if (isRunning())
        return;
    if (m_repeat > 0 && m_count >= m_repeat)
        return;
    arm();
}

void Timer::stop()
{
    m_pending.reset();
}

void Timer::reset()
{
    stop();
    m_count = 0;
}

void Timer::arm()
{
    // Due at once again and again: a manual scheduler would never get past it.
    Q_ASSERT_X(m_repeat != 0 || m_interval > 0, "Timer", "a timer repeating forever with no positive interval");
    m_pending = Scheduler::instance()->callLater(m_interval, m_context, [this] { fire(); });
}

void Timer::fire()
{
    m_pending.reset();
    ++m_count;
    const bool last = m_repeat > 0 && m_count >= m_repeat;
    // Booked before onTick runs, so a stop() inside the callback cancels it. With a repeat count
    // of 3, the third firing books nothing.
    if (!last)
        arm();
    if (onTick)
        onTick();
    if (last && onComplete)
        onComplete();
}
