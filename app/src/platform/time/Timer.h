#pragma once

#include "Lifetime.h"
#include "Subscription.h"

#include <functional>

// A timer on the Scheduler: one-shot (repeatCount 1), repeating forever
// (repeatCount 0) or a fixed number of times. A value member: it stops when
// destroyed, and it ticks only while its context lives. The repeat count is
// never negative, and a timer repeating forever needs a positive interval.
class Timer {
public:
    Timer(Lifetime context, qint64 intervalMs, int repeatCount = 0);
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    std::function<void()> onTick;
    std::function<void()> onComplete; // after the last of a counted run

    // Does nothing if the timer is running or a counted run has ended (reset() first).
    void start();
    void stop();
    // Stops and sets the tick count back to 0.
    void reset();
    [[nodiscard]] bool isRunning() const { return m_pending.isActive(); }
    [[nodiscard]] int currentCount() const { return m_count; }
    [[nodiscard]] qint64 interval() const { return m_interval; }
    // Takes effect from the next start or tick.
    void setInterval(qint64 ms) { m_interval = ms; }

private:
    void arm();
    void fire();
    Lifetime m_context;
    qint64 m_interval;
    int m_repeat;
    int m_count = 0;
    Subscription m_pending;
};
