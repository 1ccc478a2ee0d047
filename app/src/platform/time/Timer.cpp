#include "Timer.h"

#include "Scheduler.h"

Timer::Timer(qint64 intervalMs, int repeatCount, QObject* parent)
    : QObject(parent), m_interval(intervalMs), m_repeat(repeatCount)
{
}

Timer::~Timer()
{
    stop();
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
    if (m_id != 0)
        Scheduler::instance()->cancel(m_id);
    m_id = 0;
}

void Timer::reset()
{
    stop();
    m_count = 0;
}

void Timer::arm()
{
    m_id = Scheduler::instance()->callLater(m_interval, this, [this] { fire(); });
}

void Timer::fire()
{
    m_id = 0;
    ++m_count;
    const bool last = m_repeat > 0 && m_count >= m_repeat;
    if (!last)
        arm();
    if (onTick)
        onTick();
    if (last && onComplete)
        onComplete();
}
