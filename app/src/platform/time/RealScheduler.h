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
    int callLater(qint64 delayMs, QObject* owner, Callback fn) override;
    void cancel(int id) override;
    int addFrameListener(QObject* owner, Callback fn) override;
    void removeFrameListener(int id) override;

private:
    void tick();
    QElapsedTimer m_clock;
    QHash<int, QTimer*> m_timers;
    FrameListeners m_frameListeners;
    QTimer m_frameTimer;
    int m_nextId = 1;
};
