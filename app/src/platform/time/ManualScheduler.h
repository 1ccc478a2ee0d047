#pragma once

#include "FrameListeners.h"
#include "Scheduler.h"

#include <QMap>

// Time that moves only when told: advance(ms) runs every due callback and a
// frame tick every FRAME_MS, in time order.
class ManualScheduler : public Scheduler {
    Q_OBJECT
public:
    static constexpr qint64 FRAME_MS = 16;

    explicit ManualScheduler(const QDateTime& start = QDateTime(QDate(2026, 12, 23), QTime(9, 30)));

    qint64 now() const override { return m_now; }
    QDateTime currentDateTime() const override { return m_start.addMSecs(m_now); }
    Subscription callLater(qint64 delayMs, Lifetime context, Callback fn) override;
    Subscription addFrameListener(Lifetime context, Callback fn) override;
    void cancelAll() override;
    void unsubscribe(quint64 id) override;
    bool isSubscribed(quint64 id) const override;

    void advance(qint64 ms);
    // A frame tick now, between the regular ones, as a display frame drawn at this time would give.
    void tickFrame() { m_frameListeners.tick(); }
    // Delayed calls not yet run or cancelled, whether or not their context lives.
    [[nodiscard]] int pendingCallbacks() const { return int(m_due.size()); }

private:
    struct Due {
        quint64 id;
        qint64 at;
        Lifetime context;
        Callback fn;
    };
    bool runNextDue(qint64 until);

    QDateTime m_start;
    qint64 m_now = 0;
    qint64 m_nextFrame = FRAME_MS;
    QList<Due> m_due;
    FrameListeners m_frameListeners;
    quint64 m_nextId = 1;
};
