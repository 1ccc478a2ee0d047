#include "RealScheduler.h"

RealScheduler::RealScheduler()
{
    m_clock.start();
    m_frameTimer.setTimerType(Qt::PreciseTimer);
    m_frameTimer.setInterval(16);
    connect(&m_frameTimer, &QTimer::timeout, this, &RealScheduler::tick);
}

qint64 RealScheduler::now() const
{
    return m_clock.elapsed();
}

QDateTime RealScheduler::currentDateTime() const
{
    return QDateTime::currentDateTime();
}

int RealScheduler::callLater(qint64 delayMs, QObject* owner, Callback fn)
{
    const int id = m_nextId++;
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    QPointer<QObject> guard(owner);
    const bool owned = owner != nullptr;
    connect(timer, &QTimer::timeout, this, [this, id, guard, owned, fn = std::move(fn)] {
        cancel(id);
        if (!owned || guard)
            fn();
    });
    m_timers.insert(id, timer);
    timer->start(int(std::max<qint64>(0, delayMs)));
    return id;
}

void RealScheduler::cancel(int id)
{
    if (QTimer* timer = m_timers.take(id)) {
        timer->stop();
        timer->deleteLater();
    }
}

int RealScheduler::addFrameListener(QObject* owner, Callback fn)
{
    const int id = m_frameListeners.add(m_nextId++, owner, std::move(fn));
    if (!m_frameTimer.isActive())
        m_frameTimer.start();
    return id;
}

void RealScheduler::removeFrameListener(int id)
{
    m_frameListeners.remove(id);
    if (m_frameListeners.isEmpty())
        m_frameTimer.stop();
}

void RealScheduler::tick()
{
    m_frameListeners.tick();
    if (m_frameListeners.isEmpty())
        m_frameTimer.stop();
}
