#pragma once

#include "FrameListeners.h"
#include "Scheduler.h"

#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QTimer>

class QQuickWindow;

// Time from the system clock. Frame ticks come from a window's frames once
// followFramesOf() names it, so they keep the display's pace (60, 90, 120 Hz)
// and come once per frame drawn; a frame is asked for only while someone
// listens, so an idle app draws none. Without a window to follow (or while
// it is hidden) a FRAME_MS timer stands in.
class RealScheduler : public Scheduler {
    Q_OBJECT
public:
    static constexpr int FRAME_MS = 16;

    RealScheduler();

    // Ticks before each frame of `window`, after its animations: whoever reads
    // node positions before a frame must connect after this call to see them moved.
    void followFramesOf(QQuickWindow* window);

    qint64 now() const override;
    QDateTime currentDateTime() const override;
    Subscription callLater(qint64 delayMs, Lifetime context, Callback fn) override;
    Subscription addFrameListener(Lifetime context, Callback fn) override;
    void cancelAll() override;
    void unsubscribe(quint64 id) override;
    bool isSubscribed(quint64 id) const override;

private:
    void onFrame();
    void tick();
    void requestFrame();
    void stopTimer(quint64 id);
    QElapsedTimer m_clock;
    struct Pending {
        QTimer* timer;
        Lifetime context;
    };
    QHash<quint64, Pending> m_timers;
    FrameListeners m_frameListeners;
    QTimer m_frameTimer;
    QPointer<QQuickWindow> m_window;
    quint64 m_nextId = 1;
};
