/*
 * Simulates time with a counter that moves only inside advance(). Delayed calls wait in a list
 * with their due times, and frame listeners are ticked at fixed steps. Both kinds draw ids from
 * one counter, so an id names either a call or a listener.
 */
#include "ManualScheduler.h"

#include <utility>

ManualScheduler::ManualScheduler(const QDateTime& start) : m_start(start) {}

Subscription ManualScheduler::callLater(qint64 delayMs, Lifetime context, Callback fn)
{
    const quint64 id = m_nextId++;
    // A negative delay counts as 0: at time 100, delays of -5 and 0 are both due at 100.
    m_due.append({id, m_now + std::max<qint64>(0, delayMs), std::move(context), std::move(fn)});
    return Subscription(this, this, id);
}

Subscription ManualScheduler::addFrameListener(Lifetime context, Callback fn)
{
    const quint64 id = m_nextId++;
    m_frameListeners.add(id, std::move(context), std::move(fn));
    return Subscription(this, this, id);
}

void ManualScheduler::cancelAll()
{
    // Taken out first: a dropped callback may own a subscription that unsubscribes.
    const QList<Due> dropped = std::exchange(m_due, {});
    m_frameListeners.clear();
}

void ManualScheduler::unsubscribe(quint64 id)
{
    m_due.removeIf([id](const Due& d) { return d.id == id; });
    m_frameListeners.remove(id);
}

bool ManualScheduler::isSubscribed(quint64 id) const
{
    const bool due =
        std::any_of(m_due.cbegin(), m_due.cend(), [id](const Due& d) { return d.id == id && d.context.isAlive(); });
    return due || m_frameListeners.contains(id);
}

void ManualScheduler::advance(qint64 ms)
{
    const qint64 until = m_now + ms;
    for (;;) {
        // One past the end stands for nothing due within this span.
        qint64 nextDue = until + 1;
        for (const Due& d : std::as_const(m_due))
            nextDue = std::min(nextDue, d.at);
        const qint64 next = std::min(nextDue, m_nextFrame);
        if (next > until)
            break;
        m_now = next;
        // On a tie the frame goes first. From time 0 with calls due at 16 and 20, advance(40) runs
        // the frame at 16, the call at 16, the call at 20 and the frame at 32. The list is
        // searched again each round, so a call scheduled by a callback still runs in this advance
        // if it falls due in time.
        if (m_nextFrame <= nextDue) {
            m_nextFrame += FRAME_MS;
            m_frameListeners.tick();
        } else {
            runNextDue(m_now);
        }
    }
    m_now = until;
}

bool ManualScheduler::runNextDue(qint64 until)
{
    // Earliest first; among equals, the one scheduled first.
    int best = -1;
    for (int i = 0; i < m_due.size(); ++i)
        if (m_due[i].at <= until && (best < 0 || m_due[i].at < m_due[best].at))
            best = i;
    if (best < 0)
        return false;
    // Taken out before it runs, so the callback can schedule or cancel calls and its own handle
    // already reads as inactive.
    const Due d = m_due.takeAt(best);
    if (d.context.isAlive())
        d.fn();
    // True even when the context was over, since the entry has been used up either way.
    return true;
}
