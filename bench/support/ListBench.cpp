/*
 * Plays the same scripted finger input to two scrolling lists, the program's own stage and a Qt
 * Quick ListView, and times their frames. A window is shown first, then its stage or view is put
 * into it. For each step timedFrame applies the input, draws by grabbing the window, and times the
 * rest of the event-loop turn apart. The property set while an on-demand window is being shown
 * tells drawFrame whether the grab runs the before-frame step or it has to emit that signal
 * itself. rowsDrawn and SameRows check that both lists showed equally many rows, without which a
 * ratio of their times means little.
 */
#include "ListBench.h"

#include "display/Rect.h"
#include "display/Stage.h"
#include "static/GlobalConstant.h"
#include "static/widgets/LazyRow.h"
#include "static/widgets/ListContent.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QQmlContext>
#include <QQmlEngine>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <utility>

namespace listbench {

namespace {
// Frames are drawn by the benchmark alone: the update a window asks for
// after a change would draw the same frame again between two timed ones,
// and on a GPU renderer (llvmpipe's threads) spill into the next list's frame.
class FramesOnDemand : public QObject {
public:
    // The window is the filter's parent, so the filter lives exactly as long as the window needs
    // it.
    explicit FramesOnDemand(QQuickWindow* window) : QObject(window) { window->installEventFilter(this); }

protected:
    // Returning true swallows the update request; other events pass through untouched.
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::UpdateRequest; }
};

// Whether grabbing the window runs its before-frame step (afterAnimating) itself, as the
// software render loop does; the GPU render loops' grabs leave it out. A window property.
constexpr const char* GrabRunsBeforeFrame = "tsrGrabRunsBeforeFrame";

// Finds out by trial: grabs one frame and counts how often afterAnimating fires during the grab.
void showOnDemand(QQuickWindow& window)
{
    new FramesOnDemand(&window);
    int beforeFrames = 0;
    const QMetaObject::Connection counting =
        QObject::connect(&window, &QQuickWindow::afterAnimating, [&beforeFrames] { ++beforeFrames; });
    (void)window.grabWindow();
    // The lambda refers to a local variable, so the connection must end before this function
    // returns.
    QObject::disconnect(counting);
    window.setProperty(GrabRunsBeforeFrame, beforeFrames > 0);
}

} // namespace

void showWindow(QQuickWindow& window, Frames frames)
{
    window.resize(SCREEN);
    window.show();
    if (frames == Frames::OnDemand)
        showOnDemand(window);
}

namespace {
// More than half a pixel must lie inside the band, so rounding at an edge adds no row: with a band
// starting at 100, a row ending at 100.4 does not count and one ending at 101 does.
bool overlaps(double top, double bottom, Band band)
{
    return std::min(bottom, band.top + band.height) - std::max(top, band.top) > 0.5;
}

// The rows drawn in a band, by the place they take: an item drawn twice in one place (a
// ListView's delegate on its way to the pool beside the one that took its row) is one row.
class DrawnRows {
public:
    explicit DrawnRows(Band band) : m_band(band) {}
    void add(double top, double bottom)
    {
        // Whole pixels make nearly equal places the same key: tops of 99.8 and 100.2 both become
        // 100.
        if (overlaps(top, bottom, m_band))
            m_places.insert({qRound(top), qRound(bottom)});
    }
    [[nodiscard]] int count() const { return int(m_places.size()); }

private:
    Band m_band;
    std::set<std::pair<int, int>> m_places;
};
} // namespace

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QChar('0'));
}

// One flick is 1 press, 12 moves, 1 release and 125 idle steps, 139 in all. A flick down the list
// goes from y 1100 to 800; flicks 4, 9 and so on go from 300 to 600.
QList<FingerStep> flickScript(int flicks, double x)
{
    QList<FingerStep> script;
    for (int f = 0; f < flicks; ++f) {
        const double direction = f % 5 == 4 ? 1 : -1;
        const QPointF start(x, direction < 0 ? 1100 : 300);
        script.append({QEvent::MouseButtonPress, start});
        for (int i = 1; i <= DRAG_FRAMES; ++i)
            script.append({QEvent::MouseMove, start + QPointF(0, direction * DRAG_STEP * i)});
        // Releases where the last move ended, so the release adds no travel of its own.
        script.append({QEvent::MouseButtonRelease, start + QPointF(0, direction * DRAG_STEP * DRAG_FRAMES)});
        for (int i = 0; i < COAST_FRAMES; ++i)
            script.append(FingerStep{QEvent::None, QPointF()});
    }
    return script;
}

QImage drawFrame(QQuickWindow& window)
{
    // An unset property reads as false, so a window shown with Frames::Display gets the signal
    // emitted here too.
    if (!window.property(GrabRunsBeforeFrame).toBool())
        emit window.afterAnimating();
    return window.grabWindow();
}

FrameTime timedFrame(QQuickWindow& window, const std::function<void()>& input, QImage* shot)
{
    QElapsedTimer clock;
    clock.start();
    input();
    QImage image = drawFrame(window);
    const double frameMs = clock.nsecsElapsed() / 1e6;
    // Handed over after the frame's time is read, so keeping the picture does not count towards
    // it.
    if (shot)
        *shot = std::move(image);
    clock.restart();
    QCoreApplication::processEvents();
    // With no event loop running, processEvents leaves deferred deletions waiting; flushing them
    // here charges them to this turn and keeps them from piling up.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return {frameMs, clock.nsecsElapsed() / 1e6};
}

void warmUp(QQuickWindow& window)
{
    for (int i = 0; i < WARM_UP_FRAMES; ++i)
        timedFrame(window, [] {});
}

// Nearest rank, with p from 0 to 100 and at least one value: for 7 values p = 50 gives rank
// ceil(3.5) = 4, which is index 3 after sorting.
double percentile(QList<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const auto rank = qsizetype(std::ceil(p / 100.0 * values.size()));
    return values[std::clamp<qsizetype>(rank - 1, 0, values.size() - 1)];
}

int rowsDrawn(const ListContent& content, Band band)
{
    DrawnRows drawn(band);
    for (const Node* row : content.children()) {
        // The touch background is a child of the content too, but not a row.
        if (row == static_cast<const Node*>(content.touchBackground()) || !row->isVisible() || row->isCulled())
            continue;
        if (const auto* lazy = qobject_cast<const LazyRow*>(row); lazy && !lazy->isBuilt())
            continue;
        // Both edges are mapped, so scrolling and scaling are included before comparing with the
        // band.
        drawn.add(row->mapToScreen(QPointF(0, 0)).y(), row->mapToScreen(QPointF(0, row->localBounds().height())).y());
    }
    return drawn.count();
}

int rowsDrawn(const QQuickItem& listView, Band band)
{
    const auto* content = listView.property("contentItem").value<QQuickItem*>();
    DrawnRows drawn(band);
    for (const QQuickItem* row : content ? content->childItems() : QList<QQuickItem*>()) {
        // Delegates come from QML; the view's own items in its content have no context.
        if (!qmlContext(row) || !row->isVisible() || row->height() <= 0)
            continue;
        drawn.add(row->mapToScene(QPointF(0, 0)).y(), row->mapToScene(QPointF(0, row->height())).y());
    }
    return drawn.count();
}

void SameRows::check(int frame, int ours, int view)
{
    // Keeps the first difference and ignores later ones; a frame number of 0 or more also marks
    // the check as failed, so frames must not be negative.
    if (ours == view || m_firstFrame >= 0)
        return;
    m_firstFrame = frame;
    m_ours = ours;
    m_view = view;
}

void SameRows::printError(const char* phase) const
{
    if (!held())
        std::printf("error: %s: the lists drew different rows (frame %d: ours %d, ListView %d); no ratio\n", phase,
                    m_firstFrame, m_ours, m_view);
}

// The caller deletes the stage. The globals hold one stage at a time, so a second call replaces
// what the first one set.
Stage* makeStage(QQuickWindow& window)
{
    auto* stage = new Stage(&window);
    GlobalConstant::myStage = stage;
    GlobalConstant::myStageWidth = SCREEN.width();
    GlobalConstant::myStageHeight = SCREEN.height();
    GlobalConstant::myScale = double(SCREEN.width()) / GlobalConstant::MAIN_WIDTH;
    return stage;
}

void sendMouse(QQuickWindow& window, QEvent::Type type, QPointF at)
{
    // A move is caused by no button but has the left one held; a release is caused by the left
    // one, which is no longer held.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, at, window.mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &event);
}

StageWindow::StageWindow()
{
    showWindow(m_window, Frames::OnDemand);
    m_stage = makeStage(m_window);
}

// The stage goes while the window and the clock still exist, and deletions it deferred run before
// those members are destroyed.
StageWindow::~StageWindow()
{
    delete m_stage;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Only compiles the source; the view is made in create(), which leaves room for setModel() in
// between.
ListViewWindow::ListViewWindow(const QByteArray& source, Frames frames) : m_component(&m_engine)
{
    showWindow(m_window, frames);
    m_engine.setIncubationController(m_window.incubationController());
    m_component.setData(source, QUrl());
    if (m_component.isError())
        qFatal("ListView: %s", qPrintable(m_component.errorString()));
}

// Call before create(), so the bindings find the name when first evaluated. The context does not
// take ownership, so the model must outlive the view.
void ListViewWindow::setModel(const QString& name, QObject* model)
{
    m_engine.rootContext()->setContextProperty(name, model);
}

void ListViewWindow::create()
{
    m_root.reset(qobject_cast<QQuickItem*>(m_component.create()));
    if (!m_root)
        qFatal("ListView: %s", qPrintable(m_component.errorString()));
    // Puts the item into the window's scene; m_root still owns it.
    m_root->setParentItem(m_window.contentItem());
    // Searches by objectName among the descendants, not the root itself, so the source must nest
    // its list inside a root item.
    m_list = m_root->findChild<QQuickItem*>(QStringLiteral("list"));
}

} // namespace listbench
