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

class ListContent;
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

// Runs `input`, then draws a frame through the steps of the app's own frames (the
// before-frame step, then polish, sync and render, by grabbing the window); the
// event-loop turn after it is timed apart. `shot`, when given, receives the frame.
FrameTime timedFrame(QQuickWindow& window, const std::function<void()>& input, QImage* shot = nullptr);
// The same frame untimed.
QImage drawFrame(QQuickWindow& window);
void warmUp(QQuickWindow& window);

double percentile(QList<double> values, double p);

// The part of the window a list shows its rows in, in window pixels.
struct Band {
    double top, height;
};
// The rows a frame draws across `band` (date bars and section headers are rows),
// counted by the places they take: ours are the content's children that are built,
// shown and not culled; the ListView's are its visible delegates.
int rowsDrawn(const ListContent& content, Band band);
int rowsDrawn(const QQuickItem& listView, Band band);

// Whether both lists drew the same rows, frame by frame; the first frame where they did not.
class SameRows {
public:
    void check(int frame, int ours, int view);
    [[nodiscard]] bool held() const { return m_firstFrame < 0; }
    // The error line when they differed; nothing when they held.
    void printError(const char* phase) const;

private:
    int m_firstFrame = -1;
    int m_ours = 0, m_view = 0;
};

// How a bench window draws: only the frames the bench grabs, or whenever it asks,
// at the pace of the platform's frames, as the app's window does.
enum class Frames { OnDemand, Display };

// Shows `window` at SCREEN's size, drawing as `frames` says.
void showWindow(QQuickWindow& window, Frames frames);
// Makes our stage in `window` and sets the stage globals as the app sets them.
Stage* makeStage(QQuickWindow& window);
// A mouse event of `type` at `at`, straight to `window`.
void sendMouse(QQuickWindow& window, QEvent::Type type, QPointF at);

// A shown window of SCREEN's size holding our stage, on a manual clock, with
// the stage globals set as the app sets them. It draws only the frames the
// benchmark grabs.
class StageWindow {
public:
    StageWindow();
    ~StageWindow();

    QQuickWindow& window() { return m_window; }
    Stage* stage() const { return m_stage; }

    void send(QEvent::Type type, QPointF at) { sendMouse(m_window, type, at); }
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
// in the window's idle time. It draws as `frames` says.
class ListViewWindow {
public:
    explicit ListViewWindow(const QByteArray& source, Frames frames = Frames::OnDemand);

    // Gives the view its model under the name its source uses.
    void setModel(const QString& name, QObject* model);
    // Makes the view.
    void create();

    QQuickWindow& window() { return m_window; }
    void setOffset(double offset) { m_list->setProperty("contentY", offset); }
    [[nodiscard]] const QQuickItem& list() const { return *m_list; }

private:
    QQuickWindow m_window;
    QQmlEngine m_engine;
    QQmlComponent m_component;
    std::unique_ptr<QQuickItem> m_root;
    QQuickItem* m_list = nullptr;
};

} // namespace listbench
