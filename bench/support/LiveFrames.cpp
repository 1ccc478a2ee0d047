#include "LiveFrames.h"

#include "display/Stage.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QScreen>

#include <algorithm>

namespace listbench {

namespace {
constexpr int SETTLING_FRAMES = 30;
constexpr double SKIPPED_OVER_REFRESH = 1.5;
} // namespace

FrameIntervals::FrameIntervals(QQuickWindow& window)
{
    m_swapped = QObject::connect(&window, &QQuickWindow::frameSwapped, [this] {
        if (!m_clock.isValid())
            return;
        const qint64 ns = m_clock.nsecsElapsed();
        if (m_lastNs >= 0)
            m_intervals.append(double(ns - m_lastNs) / 1e6);
        m_lastNs = ns;
    });
}

FrameIntervals::~FrameIntervals()
{
    QObject::disconnect(m_swapped);
}

void FrameIntervals::start()
{
    m_clock.start();
}

double refreshMs(const QQuickWindow& window)
{
    const double hz = window.screen() ? window.screen()->refreshRate() : 0;
    return 1000.0 / (hz > 0 ? hz : 60.0);
}

double skippedShare(const QList<double>& intervals, double refreshMs)
{
    if (intervals.isEmpty())
        return 0;
    const auto skipped = std::count_if(intervals.cbegin(), intervals.cend(),
                                       [&](double ms) { return ms > SKIPPED_OVER_REFRESH * refreshMs; });
    return 100.0 * double(skipped) / double(intervals.size());
}

LiveStageWindow::LiveStageWindow()
{
    // Before the stage, as in the app: frame ticks move the nodes its before-frame step looks at.
    m_clock.followFramesOf(&m_window);
    showWindow(m_window, Frames::Display);
    m_stage = makeStage(m_window);
}

LiveStageWindow::~LiveStageWindow()
{
    delete m_stage;
    m_clock.cancelAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void runFrames(const std::function<void()>& started, const std::function<bool()>& perFrame)
{
    QEventLoop loop;
    int settling = SETTLING_FRAMES;
    QObject context;
    const Subscription ticks = Scheduler::instance()->addFrameListener(&context, [&] {
        if (settling > 0) {
            if (--settling == 0)
                started();
            return;
        }
        if (!perFrame())
            loop.quit();
    });
    loop.exec();
}

} // namespace listbench
