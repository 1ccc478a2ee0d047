/*
 * Measures how evenly a window shows frames at the display's own pace. Scheduler ticks drive the
 * caller's step while frameSwapped supplies the time of each frame shown; both begin to count when
 * the settling ticks have passed and the shared clock starts. The shares then judge the intervals
 * against the screen's refresh interval.
 */
#include "LiveFrames.h"

#include "display/Stage.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QScreen>

#include <algorithm>

namespace listbench {

namespace {
constexpr int SETTLING_FRAMES = 30;
constexpr double SKIPPED_OVER_REFRESH = 1.5;

// The refresh interval of the screen `window` is on, in ms.
double refreshMs(const QQuickWindow& window)
{
    // Without a screen or a usable rate, 60 Hz is assumed, about 16.7 ms.
    const double hz = window.screen() ? window.screen()->refreshRate() : 0;
    return 1000.0 / (hz > 0 ? hz : 60.0);
}

double percentOf(const QList<double>& intervals, const std::function<bool(double)>& counted)
{
    if (intervals.isEmpty())
        return 0;
    return 100.0 * double(std::count_if(intervals.cbegin(), intervals.cend(), counted)) / double(intervals.size());
}
} // namespace

double LiveFrames::skippedShare() const
{
    return percentOf(intervals, [this](double ms) { return ms > SKIPPED_OVER_REFRESH * refreshMs; });
}

double LiveFrames::shortShare() const
{
    return percentOf(intervals, [this](double ms) { return ms < refreshMs * 2 / 3; });
}

LiveStageWindow::LiveStageWindow()
{
    // Before the stage, as in the app: frame ticks move the nodes its before-frame step looks at.
    m_clock.followFramesOf(&m_window);
    showWindow(m_window, Frames::Display);
    m_stage = makeStage(m_window);
}

// The stage is deleted first, while the scheduler it may still use exists; then pending callbacks
// are cancelled and deferred deletions run.
LiveStageWindow::~LiveStageWindow()
{
    delete m_stage;
    m_clock.cancelAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

LiveFrames timeLiveFrames(QQuickWindow& window, const std::function<bool(qint64)>& perFrame)
{
    LiveFrames frames{.refreshMs = refreshMs(window)};
    QElapsedTimer clock;
    qint64 lastSwapNs = -1;
    const QMetaObject::Connection swapped = QObject::connect(&window, &QQuickWindow::frameSwapped, [&] {
        if (!clock.isValid())
            return;
        const qint64 ns = clock.nsecsElapsed();
        // The first counted swap has no predecessor, so n swaps give n - 1 intervals.
        if (lastSwapNs >= 0)
            frames.intervals.append(double(ns - lastSwapNs) / 1e6);
        lastSwapNs = ns;
    });
    QEventLoop loop;
    int settling = SETTLING_FRAMES;
    QObject context;
    const Subscription ticks = Scheduler::instance()->addFrameListener(&context, [&] {
        if (settling > 0) {
            // Starting the clock is also what lets the swap handler begin recording.
            if (--settling == 0)
                clock.start();
            return;
        }
        if (!perFrame(clock.elapsed()))
            loop.quit();
    });
    loop.exec();
    QObject::disconnect(swapped);
    return frames;
}

} // namespace listbench
