#pragma once

// The list benchmarks' real-time runs: the app's own scheduler following a
// window's frames, each frame drawn when the platform gives it, and the
// intervals between the frames shown.

#include "ListBench.h"
#include "time/RealScheduler.h"

#include <QElapsedTimer>
#include <QList>
#include <QQuickWindow>

namespace listbench {

// The intervals between the frames a window shows, each taken as its swap ends.
class FrameIntervals {
public:
    explicit FrameIntervals(QQuickWindow& window);
    FrameIntervals(const FrameIntervals&) = delete;
    FrameIntervals& operator=(const FrameIntervals&) = delete;
    ~FrameIntervals();

    // Counts the frames from now on.
    void start();
    [[nodiscard]] const QList<double>& intervals() const { return m_intervals; }

private:
    QMetaObject::Connection m_swapped;
    QElapsedTimer m_clock;
    qint64 m_lastNs = -1;
    QList<double> m_intervals;
};

// The refresh interval of the screen `window` is on, in ms.
double refreshMs(const QQuickWindow& window);
// The percentage of `intervals` longer than 1.5 refresh intervals: a frame the display skipped.
double skippedShare(const QList<double>& intervals, double refreshMs);

// A shown window of SCREEN's size holding our stage on the app's real scheduler, which
// follows the window's frames, as the app's window does; it draws whenever it asks.
class LiveStageWindow {
public:
    LiveStageWindow();
    ~LiveStageWindow();

    QQuickWindow& window() { return m_window; }
    Stage* stage() const { return m_stage; }
    void send(QEvent::Type type, QPointF at) { sendMouse(m_window, type, at); }

private:
    RealScheduler m_clock;
    const ServiceSlot<Scheduler>::Installed m_clockInstalled = Scheduler::slot.install(&m_clock);
    QQuickWindow m_window;
    Stage* m_stage = nullptr;
};

// Runs `perFrame` on every frame tick of the installed scheduler until it returns false.
// A few frames go by first, so the windows' one-time work is not counted; `started`
// runs before the first counted tick.
void runFrames(const std::function<void()>& started, const std::function<bool()>& perFrame);

} // namespace listbench
