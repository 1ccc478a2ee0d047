#pragma once

// The list benchmarks' real-time runs: the app's own scheduler following a
// window's frames, each frame drawn when the platform gives it, and the
// intervals between the frames shown.

#include "ListBench.h"
#include "time/RealScheduler.h"

#include <QList>

#include <QQuickWindow>
#include <functional>

namespace listbench {

// The intervals between the frames a window showed during a run, and its screen's refresh interval.
struct LiveFrames {
    QList<double> intervals;
    double refreshMs = 0;

    // The percentage of intervals longer than 1.5 refresh intervals: a frame the display skipped.
    [[nodiscard]] double skippedShare() const;
    // The percentage of intervals shorter than 2/3 of one: frames out of step with the display.
    [[nodiscard]] double shortShare() const;
};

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

// Runs `perFrame` with the ms since the counted frames began on every frame tick of the
// installed scheduler until it returns false, and takes the intervals between the frames
// `window` shows meanwhile. A few frames go by first, so the windows' one-time work is not counted.
LiveFrames timeLiveFrames(QQuickWindow& window, const std::function<bool(qint64)>& perFrame);

} // namespace listbench
