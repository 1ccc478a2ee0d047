/*
 * Runs delayed calls on single-shot timers and frame listeners on a window's frames. Both kinds
 * take their ids from one counter, so a Subscription can cancel either by id alone. While
 * listeners remain, each tick asks for the next through requestFrame(), which uses the window if
 * it is on screen and m_frameTimer if not.
 */
#include "RealScheduler.h"

#include <QQuickWindow>

#include <utility>

RealScheduler::RealScheduler()
{
    m_clock.start();
    m_frameTimer.setTimerType(Qt::PreciseTimer);
    m_frameTimer.setInterval(FRAME_MS);
    connect(&m_frameTimer, &QTimer::timeout, this, &RealScheduler::tick);
}

void RealScheduler::followFramesOf(QQuickWindow* window)
{
    m_window = window;
    connect(window, &QQuickWindow::afterAnimating, this, &RealScheduler::onFrame);
    // A hidden window draws nothing: the stand-in takes over until it shows.
    connect(window, &QWindow::visibleChanged, this, [this] {
        if (!m_frameListeners.isEmpty())
            requestFrame();
    });
    // Listeners added before the window was known have been ticking on the timer; this moves them
    // to the window's frames once it is exposed.
    if (!m_frameListeners.isEmpty())
        requestFrame();
}

qint64 RealScheduler::now() const
{
    return m_clock.elapsed();
}

QDateTime RealScheduler::currentDateTime() const
{
    return QDateTime::currentDateTime();
}

Subscription RealScheduler::callLater(qint64 delayMs, Lifetime context, Callback fn)
{
    const quint64 id = m_nextId++;
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, &QTimer::timeout, this, [this, id, context, fn = std::move(fn)] {
        // The entry goes before fn runs, so inside its own callback the call no longer counts as
        // pending.
        stopTimer(id);
        if (context.isAlive())
            fn();
    });
    m_timers.insert(id, {timer, std::move(context)});
    // A negative delay counts as 0, and even then fn runs from the event loop, not inside
    // callLater().
    timer->start(int(std::max<qint64>(0, delayMs)));
    return Subscription(this, this, id);
}

Subscription RealScheduler::addFrameListener(Lifetime context, Callback fn)
{
    const quint64 id = m_nextId++;
    // Only the first listener has to start the ticks; tick() keeps them going for later ones.
    const bool first = m_frameListeners.isEmpty();
    m_frameListeners.add(id, std::move(context), std::move(fn));
    if (first)
        requestFrame();
    return Subscription(this, this, id);
}

void RealScheduler::cancelAll()
{
    // Taken out first: a dropped callback may own a subscription that unsubscribes.
    const QHash<quint64, Pending> dropped = std::exchange(m_timers, {});
    for (const Pending& pending : dropped)
        delete pending.timer;
    m_frameListeners.clear();
    m_frameTimer.stop();
}

void RealScheduler::unsubscribe(quint64 id)
{
    // The id belongs to either a timer or a listener; the removal that does not find it does
    // nothing.
    stopTimer(id);
    m_frameListeners.remove(id);
    if (m_frameListeners.isEmpty())
        m_frameTimer.stop();
}

bool RealScheduler::isSubscribed(quint64 id) const
{
    const auto pending = m_timers.constFind(id);
    return (pending != m_timers.cend() && pending->context.isAlive()) || m_frameListeners.contains(id);
}

void RealScheduler::stopTimer(quint64 id)
{
    const auto pending = m_timers.find(id);
    if (pending == m_timers.end())
        return;
    QTimer* timer = pending->timer;
    m_timers.erase(pending);
    timer->stop();
    // This can run inside the timer's own timeout signal, so deletion waits for the event loop.
    timer->deleteLater();
}

void RealScheduler::onFrame()
{
    // Whatever asked for the frame, it is the tick of its listeners.
    if (!m_frameListeners.isEmpty())
        tick();
}

void RealScheduler::tick()
{
    m_frameListeners.tick();
    // Checked after the tick, because a callback may have removed the last listener or added one.
    if (m_frameListeners.isEmpty())
        m_frameTimer.stop();
    else
        requestFrame();
}

void RealScheduler::requestFrame()
{
    if (m_window && m_window->isVisible() && m_window->isExposed()) {
        // The window's next frame is the next tick; a stand-in tick as well would be a second one.
        m_frameTimer.stop();
        m_window->update();
    } else if (!m_frameTimer.isActive()) {
        // Starting an active timer again would restart its interval and put the tick off.
        m_frameTimer.start();
    }
}
