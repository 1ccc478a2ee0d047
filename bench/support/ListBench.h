#pragma once

// What the list benchmarks share: the screen, the flick path, timing one
// frame, our stage on a manual clock and a ListView window to compare with.

#include "time/ManualScheduler.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <functional>
#include <memory>

class Stage;

namespace listbench {

inline constexpr QSize SCREEN(720, 1280);
inline constexpr int DRAG_FRAMES = 12;
inline constexpr double DRAG_STEP = 25;
inline constexpr int COAST_FRAMES = 125;
inline constexpr int WARM_UP_FRAMES = 5;
inline constexpr int FIRST_FRAME_RUNS = 7;

QString twoDigits(int n);

struct FingerStep {
    QEvent::Type type; // QEvent::None: the finger does nothing this frame
    QPointF at;
};

// Per frame, what the finger does before the frame's tick: each flick presses
// at `x`, drags DRAG_FRAMES steps, releases and leaves COAST_FRAMES to coast;
// mostly down the list (finger up), every fifth flick back up.
QList<FingerStep> flickScript(int flicks, double x);

struct FrameTime {
    double frame;   // input to the end of the frame
    double between; // the rest of the event-loop turn after it
};

// Runs `input`, then grabs the window (polish, sync, render); the event-loop
// turn after it is timed apart. `shot`, when given, receives the frame.
FrameTime timedFrame(QQuickWindow& window, const std::function<void()>& input, QImage* shot = nullptr);
void warmUp(QQuickWindow& window);

double percentile(QList<double> values, double p);

// A shown window of SCREEN's size holding our stage, on a manual clock, with
// the stage globals set as the app sets them. It draws only the frames the
// benchmark grabs.
class StageWindow {
public:
    StageWindow();
    ~StageWindow();

    QQuickWindow& window() { return m_window; }
    Stage* stage() const { return m_stage; }

    // A mouse event of `type` at `at`, straight to the window.
    void send(QEvent::Type type, QPointF at);
    // One frame tick of the clock.
    void frame() { m_clock.advance(ManualScheduler::FRAME_MS); }

private:
    ManualScheduler m_clock;
    const ServiceSlot<Scheduler>::Installed m_clockInstalled = Scheduler::slot.install(&m_clock);
    QQuickWindow m_window;
    Stage* m_stage = nullptr;
};

// A shown window of SCREEN's size for a Qt Quick ListView made from `source`,
// whose ListView is named "list"; delegates beyond the visible ones are made
// in the window's idle time. It draws only the frames the benchmark grabs.
class ListViewWindow {
public:
    explicit ListViewWindow(const QByteArray& source);

    // Gives the view its model under the name its source uses.
    void setModel(const QString& name, QObject* model);
    // Makes the view.
    void create();

    QQuickWindow& window() { return m_window; }
    void setOffset(double offset) { m_list->setProperty("contentY", offset); }

private:
    QQuickWindow m_window;
    QQmlEngine m_engine;
    QQmlComponent m_component;
    std::unique_ptr<QQuickItem> m_root;
    QQuickItem* m_list = nullptr;
};

} // namespace listbench
