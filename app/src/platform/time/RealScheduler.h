/*
 * Serves the Scheduler interface with Qt timers and a monotonic clock. One counter numbers delayed
 * calls and frame listeners alike, so unsubscribe() and isSubscribed() need only the id.
 */
#pragma once

#include "FrameListeners.h"
#include "Scheduler.h"

#include <QElapsedTimer>
#include <QHash>
#include <QTimer>

class RealScheduler : public Scheduler {
    Q_OBJECT
public:
    RealScheduler();

    qint64 now() const override;
    QDateTime currentDateTime() const override;
    Subscription callLater(qint64 delayMs, Lifetime context, Callback fn) override;
    Subscription addFrameListener(Lifetime context, Callback fn) override;
    void cancelAll() override;
    void unsubscribe(quint64 id) override;
    bool isSubscribed(quint64 id) const override;

private:
    void tick();
    void stopTimer(quint64 id);
    QElapsedTimer m_clock;
    /* The context is kept beside the timer so that isSubscribed() can report a call as ended
       before its timer fires. */
    struct Pending {
        QTimer* timer;
        Lifetime context;
    };
    QHash<quint64, Pending> m_timers;
    FrameListeners m_frameListeners;
    QTimer m_frameTimer;
    quint64 m_nextId = 1;
};
