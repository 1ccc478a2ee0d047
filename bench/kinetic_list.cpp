// A kinetic list of 1000 booking rows in a content node scrolled by
// EasingAction, against a Qt Quick ListView showing the same rows with the
// same look (the window's incubation controller, reused delegates), on each
// renderer: the time to the first frame, and frame times along one flick path.
//
//   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
//   cmake --build build-rel --target bench_kinetic_list
//   ./build-rel/bench/bench_kinetic_list [flicks] [--shots DIR] [--live] [--renderer software|opengl]
//
// Without --renderer it runs itself once per renderer: software on the
// offscreen platform, then OpenGL on the X server of DISPLAY or, without
// one, under xvfb-run (Mesa's llvmpipe on a machine without a GPU). Both use
// the single-threaded render loop, so every frame's work is on the thread
// that is timed. --shots saves one frame from the middle of the run of each
// list, to check that both look the same.
//
// First frame: from making the list (its rows given as data, as a reply
// brings them) to the end of the first QQuickWindow::grabWindow(); the
// median of several runs, each on a fresh window, after one untimed run.
//
// Flicks: each presses, drags the finger 300 pixels over the next 12 frames
// (16 ms each, on the manual scheduler) and releases; the list then coasts
// for 125 frames, the longest coast there is. Our list gets real pointer
// events and frame ticks, so its frame time includes the pointer delivery,
// EasingAction's work and the rows it builds as they come near. The ListView
// is given the content position our list had in each frame (contentY), so
// both draw the same frames; its time includes laying out, creating and
// reusing its delegates. A frame is timed from its first input to the end of
// grabWindow(), which polishes, synchronizes and renders the whole window.
// The two lists take turns frame by frame, so a busy machine slows both
// alike. The rest of an event-loop turn (the ListView's incubation, our rows
// built ahead) runs between frames; it is timed apart and shown as "between
// frames". The windows draw only the timed frames.
//
// --live: each list in turn in a window that draws whenever it asks, on the
// app's real scheduler following the window's frames (the script's finger
// steps one per frame tick); our path is recorded by time and the ListView is
// shown where ours was at each of its frames. It prints the intervals between
// the frames shown: p50, p99 and the share of skipped frames (intervals over
// 1.5 refreshes), beside the share under 2/3 of one (frames out of step).
#include "support/ListBench.h"
#include "support/LiveFrames.h"

#include "display/Label.h"
#include "display/Rect.h"
#include "display/Stage.h"
#include "static/EasingAction.h"
#include "static/GlobalConstant.h"
#include "static/widgets/LazyRow.h"
#include "static/widgets/ListContent.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QStandardItemModel>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numeric>

namespace {

using namespace listbench;

constexpr int ROWS = 1000;
constexpr int FLICKS = 40;
// A flick and its coast take about 2.3 s in real time.
constexpr int LIVE_FLICKS = 8;
constexpr double MASK_Y = 90;
constexpr double MASK_H = 1100;
constexpr double ROW_H = 130;

struct Booking {
    QString date, time, name, fee;
};

QString clockTime(int minutes)
{
    return twoDigits(minutes / 60) + QLatin1Char(':') + twoDigits(minutes % 60);
}

// Three bookings a day, half-hour slots from 08:00.
QList<Booking> makeBookings()
{
    static const QStringList names = {QStringLiteral("王晓明"), QStringLiteral("李静"),   QStringLiteral("张伟"),
                                      QStringLiteral("刘芳"),   QStringLiteral("陈建国"), QStringLiteral("赵丽娟")};
    QList<Booking> rows;
    for (int i = 0; i < ROWS; ++i) {
        const int slot = 8 * 60 + (i % 20) * 30;
        const QString date =
            QStringLiteral("2026-") + twoDigits(1 + i / 84 % 12) + QLatin1Char('-') + twoDigits(1 + i / 3 % 28);
        rows.append({date, clockTime(slot) + QLatin1Char('-') + clockTime(slot + 30),
                     names[i % names.size()] + QStringLiteral("（预约%1）").arg(i + 1),
                     QStringLiteral("¥%1.00").arg(20 + i % 7 * 10)});
    }
    return rows;
}

// The look of a row, shared by both lists.
namespace look {
constexpr double LEFT = 30, RIGHT = 690;
constexpr double DATE_Y = 18, TIME_Y = 70, NAME_Y = 18, FEE_Y = 70;
constexpr double NAME_X = 240;
constexpr int BIG = 30, SMALL = 24;
const QColor TEXT(0x33, 0x33, 0x33), GREY(0x99, 0x99, 0x99), FEE(0xe6, 0x5c, 0x2e), LINE(0xe5, 0xe5, 0xe5);
} // namespace look

QString qmlColor(const QColor& c)
{
    return QStringLiteral("\"%1\"").arg(c.name());
}

// ---- our list ---------------------------------------------------------------

Label* addLabel(Node* row, const QString& text, int size, const QColor& color, double x, double y)
{
    auto* label = new Label(text, size, color, row);
    label->setPos(x, y);
    return label;
}

// A booking row: its size is known from the data, its nodes are made when it comes near the mask.
class BookingRow : public LazyRow {
public:
    BookingRow(const Booking& b, int index, ListContent* content)
        : LazyRow(GlobalConstant::MAIN_WIDTH, ROW_H, content), m_booking(b)
    {
        setY(index * ROW_H);
    }

protected:
    void build() override
    {
        new Rect(GlobalConstant::MAIN_WIDTH, ROW_H, Qt::white, this);
        auto* line = new Rect(GlobalConstant::MAIN_WIDTH, 1, look::LINE, this);
        line->setY(ROW_H - 1);
        addLabel(this, m_booking.date, look::SMALL, look::GREY, look::LEFT, look::DATE_Y);
        addLabel(this, m_booking.time, look::BIG, look::TEXT, look::LEFT, look::TIME_Y);
        addLabel(this, m_booking.name, look::BIG, look::TEXT, look::NAME_X, look::NAME_Y);
        Label* fee = addLabel(this, m_booking.fee, look::BIG, look::FEE, 0, look::FEE_Y);
        fee->setX(look::RIGHT - fee->textWidth());
    }

private:
    Booking m_booking;
};

// What a list owner does with a whole list in one reply.
ListContent* buildOurList(Stage* stage, const QList<Booking>& rows)
{
    auto* mask = new Rect(GlobalConstant::MAIN_WIDTH, MASK_H, Qt::transparent, stage);
    mask->setY(MASK_Y);
    auto* content = new ListContent(MASK_H, stage);
    for (int i = 0; i < rows.size(); ++i)
        new BookingRow(rows[i], i, content);
    new EasingAction(content, mask);
    return content;
}

double offsetOf(const ListContent& content)
{
    return MASK_Y - content.y();
}

class OurList {
public:
    void build(const QList<Booking>& rows) { m_content = buildOurList(m_screen.stage(), rows); }

    QQuickWindow& window() { return m_screen.window(); }
    double offset() const { return offsetOf(*m_content); }
    int rowsDrawn() const { return listbench::rowsDrawn(*m_content, {MASK_Y, MASK_H}); }

    void send(QEvent::Type type, QPointF at) { m_screen.send(type, at); }
    void frame() { m_screen.frame(); }

private:
    StageWindow m_screen;
    ListContent* m_content = nullptr;
};

// ---- the ListView -----------------------------------------------------------

QByteArray listViewSource()
{
    using namespace look;
    const QString text = QStringLiteral("textFormat: Text.PlainText; font.family: \"Noto Sans CJK SC\"; "
                                        "renderType: Text.QtRendering; ");
    const QString source =
        QStringLiteral("import QtQuick\n"
                       "Item { width: %1; height: %2\n"
                       "  ListView { objectName: \"list\"; y: %3; width: %1; height: %4; clip: true; model: rows;\n"
                       "    reuseItems: true\n"
                       "    delegate: Rectangle { required property string date; required property string time;\n"
                       "      required property string name; required property string fee;\n"
                       "      width: %1; height: %5; color: \"white\"; antialiasing: true\n"
                       "      Rectangle { y: %5 - 1; width: %1; height: 1; color: %6; antialiasing: true }\n"
                       "      Text { %7 x: %8; y: %9; font.pixelSize: %10; color: %11; text: date }\n"
                       "      Text { %7 x: %8; y: %12; font.pixelSize: %13; color: %14; text: time }\n"
                       "      Text { %7 x: %15; y: %16; font.pixelSize: %13; color: %14; text: name }\n"
                       "      Text { %7 x: %17 - contentWidth; y: %18; font.pixelSize: %13; color: %19; text: fee }\n"
                       "    }\n"
                       "  }\n"
                       "}\n")
            .arg(GlobalConstant::MAIN_WIDTH)
            .arg(SCREEN.height())
            .arg(MASK_Y)
            .arg(MASK_H)
            .arg(ROW_H)
            .arg(qmlColor(LINE), text)
            .arg(LEFT)
            .arg(DATE_Y)
            .arg(SMALL)
            .arg(qmlColor(GREY))
            .arg(TIME_Y)
            .arg(BIG)
            .arg(qmlColor(TEXT))
            .arg(NAME_X)
            .arg(NAME_Y)
            .arg(RIGHT)
            .arg(FEE_Y)
            .arg(qmlColor(FEE));
    return source.toUtf8();
}

std::unique_ptr<QStandardItemModel> bookingModel(const QList<Booking>& rows)
{
    enum Role { Date = Qt::UserRole + 1, Time, Name, Fee };
    auto model = std::make_unique<QStandardItemModel>();
    model->setItemRoleNames({{Date, "date"}, {Time, "time"}, {Name, "name"}, {Fee, "fee"}});
    for (const Booking& b : rows) {
        auto* item = new QStandardItem();
        item->setData(b.date, Date);
        item->setData(b.time, Time);
        item->setData(b.name, Name);
        item->setData(b.fee, Fee);
        model->appendRow(item);
    }
    return model;
}

class QmlList {
public:
    explicit QmlList(const QList<Booking>& rows, Frames frames = Frames::OnDemand)
        : m_model(bookingModel(rows)), m_view(listViewSource(), frames)
    {
        m_view.setModel(QStringLiteral("rows"), m_model.get());
    }

    void build() { m_view.create(); }

    QQuickWindow& window() { return m_view.window(); }
    void setOffset(double offset) { m_view.setOffset(offset); }
    int rowsDrawn() const { return listbench::rowsDrawn(m_view.list(), {MASK_Y, MASK_H}); }

private:
    std::unique_ptr<QStandardItemModel> m_model;
    ListViewWindow m_view;
};

// ---- measuring --------------------------------------------------------------

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct FirstFrames {
    double oursMs, viewMs;
    SameRows same;
};

// Each run on fresh windows, ours and the ListView in turn; the first run
// of each only loads what every later list finds ready (compiled components,
// fonts), as an app has after its first screen.
FirstFrames firstFrames(const QList<Booking>& rows)
{
    QList<double> ours, view;
    SameRows same;
    for (int run = 0; run <= FIRST_FRAME_RUNS; ++run) {
        int oursRows = 0;
        {
            OurList list;
            warmUp(list.window());
            const double ms = timedFrame(list.window(), [&] { list.build(rows); }).frame;
            oursRows = list.rowsDrawn();
            if (run > 0)
                ours.append(ms);
        }
        {
            QmlList list(rows);
            warmUp(list.window());
            const double ms = timedFrame(list.window(), [&] { list.build(); }).frame;
            same.check(run, oursRows, list.rowsDrawn());
            if (run > 0)
                view.append(ms);
        }
    }
    return {median(ours), median(view), same};
}

struct Series {
    QList<double> frame, between;
    void add(FrameTime t)
    {
        frame.append(t.frame);
        between.append(t.between);
    }
};

struct Runs {
    Series oursDrag, viewDrag, oursCoast, viewCoast;
    QList<double> offsets;
    QImage oursShot, viewShot;
    SameRows same;
};

// Frame by frame, ours then the ListView at the position ours reached, so a
// busy machine slows both alike.
Runs runBoth(const QList<Booking>& rows, const QList<FingerStep>& script)
{
    OurList ours;
    ours.build(rows);
    QmlList view(rows);
    view.build();
    warmUp(ours.window());
    warmUp(view.window());
    Runs runs;
    // Before timing: both show the same rows at the start.
    view.setOffset(ours.offset());
    drawFrame(ours.window());
    drawFrame(view.window());
    runs.same.check(0, ours.rowsDrawn(), view.rowsDrawn());
    bool fingerDown = false;
    for (const FingerStep& step : script) {
        const bool shoot = runs.offsets.size() == script.size() / 2;
        // A frame belongs to the drag from the press up to and with the release.
        fingerDown = fingerDown || step.type == QEvent::MouseButtonPress;
        Series& oursSeries = fingerDown ? runs.oursDrag : runs.oursCoast;
        Series& viewSeries = fingerDown ? runs.viewDrag : runs.viewCoast;
        fingerDown = fingerDown && step.type != QEvent::MouseButtonRelease;
        auto oursFrame = [&] {
            if (step.type != QEvent::None)
                ours.send(step.type, step.at);
            ours.frame();
        };
        oursSeries.add(timedFrame(ours.window(), oursFrame, shoot ? &runs.oursShot : nullptr));
        const double offset = ours.offset();
        runs.offsets.append(offset);
        auto viewFrame = [&] { view.setOffset(offset); };
        viewSeries.add(timedFrame(view.window(), viewFrame, shoot ? &runs.viewShot : nullptr));
        runs.same.check(int(runs.offsets.size()), ours.rowsDrawn(), view.rowsDrawn());
    }
    return runs;
}

double pathLength(const QList<double>& offsets)
{
    double total = 0;
    for (qsizetype i = 1; i < offsets.size(); ++i)
        total += std::abs(offsets[i] - offsets[i - 1]);
    return total;
}

double mean(const QList<double>& ms)
{
    return std::accumulate(ms.begin(), ms.end(), 0.0) / ms.size();
}

void printStats(const char* name, const Series& s)
{
    const QList<double>& ms = s.frame;
    std::printf("  %-16s frames %5lld  mean %6.3f  p50 %6.3f  p95 %6.3f  p99 %6.3f  max %6.3f ms"
                "  | between frames: mean %6.3f  p99 %6.3f ms\n",
                name, qlonglong(ms.size()), mean(ms), percentile(ms, 50), percentile(ms, 95), percentile(ms, 99),
                *std::max_element(ms.begin(), ms.end()), mean(s.between), percentile(s.between, 99));
}

void printPhase(const char* phase, const Series& ours, const Series& view, const SameRows& same)
{
    std::printf("%s\n", phase);
    printStats("EasingAction", ours);
    printStats("ListView", view);
    if (same.held())
        std::printf("  p99 ratio (ours / ListView): %.3f  (goal: at most 1.0)\n",
                    percentile(ours.frame, 99) / percentile(view.frame, 99));
    else
        same.printError(phase);
}

const char* graphicsApiName(QSGRendererInterface::GraphicsApi api)
{
    switch (api) {
    case QSGRendererInterface::Software:
        return "software";
    case QSGRendererInterface::OpenGL:
        return "OpenGL";
    case QSGRendererInterface::Vulkan:
        return "Vulkan";
    default:
        return "other";
    }
}

// What the windows really draw with, read from a window that has shown a frame.
QString rendererInUse()
{
    QQuickWindow window;
    window.resize(64, 64);
    window.show();
    window.grabWindow();
    QString name = QString::fromLatin1(graphicsApiName(window.rendererInterface()->graphicsApi()));
    if (window.rendererInterface()->graphicsApi() == QSGRendererInterface::OpenGL)
        name += QStringLiteral(" on ") + QGuiApplication::platformName();
    return name;
}

// ---- real time --------------------------------------------------------------

// Where our list was at a frame tick, by the time since the counted frames began.
struct Sample {
    qint64 ms;
    double offset;
};

struct LiveRun {
    LiveFrames frames;
    QList<Sample> path;
};

// Ours on the app's scheduler, following its window's frames: one finger step of the script per frame tick.
LiveRun liveOurs(const QList<Booking>& rows, const QList<FingerStep>& script)
{
    LiveStageWindow screen;
    ListContent* content = buildOurList(screen.stage(), rows);
    LiveRun run;
    qsizetype next = 0;
    run.frames = timeLiveFrames(screen.window(), [&](qint64 ms) {
        run.path.append({ms, offsetOf(*content)});
        if (next == script.size())
            return false;
        const FingerStep& step = script[next++];
        if (step.type != QEvent::None)
            screen.send(step.type, step.at);
        return true;
    });
    return run;
}

// The ListView on the same scheduler following its window, shown at each frame where ours was at that time.
LiveFrames liveView(const QList<Booking>& rows, const QList<Sample>& path)
{
    RealScheduler scheduler;
    const ServiceSlot<Scheduler>::Installed installed = Scheduler::slot.install(&scheduler);
    QmlList view(rows, Frames::Display);
    view.build();
    scheduler.followFramesOf(&view.window());
    qsizetype reached = 0;
    const LiveFrames frames = timeLiveFrames(view.window(), [&](qint64 ms) {
        while (reached + 1 < path.size() && path[reached + 1].ms <= ms)
            ++reached;
        view.setOffset(path[reached].offset);
        return ms <= path.last().ms;
    });
    scheduler.cancelAll();
    return frames;
}

void printIntervals(const char* name, const LiveFrames& frames)
{
    const QList<double>& ms = frames.intervals;
    std::printf("  %-16s intervals %5lld  p50 %6.2f  p99 %6.2f  max %6.2f ms  skipped %5.2f %%"
                "  under 2/3 refresh %5.2f %%\n",
                name, qlonglong(ms.size()), percentile(ms, 50), percentile(ms, 99),
                *std::max_element(ms.begin(), ms.end()), frames.skippedShare(), frames.shortShare());
}

// Each side alone in its own window and turn, ours first: its path is what the ListView shows.
int runLive(int flicks)
{
    const QList<Booking> rows = makeBookings();
    std::printf("renderer: %s, real time\n", qPrintable(rendererInUse()));
    const LiveRun ours = liveOurs(rows, flickScript(flicks, 360));
    const LiveFrames view = liveView(rows, ours.path);
    if (ours.frames.intervals.isEmpty() || view.intervals.isEmpty()) {
        std::printf("error: no frames shown (ours %lld, ListView %lld)\n", qlonglong(ours.frames.intervals.size()),
                    qlonglong(view.intervals.size()));
        return 1;
    }
    std::printf("%d flicks, frame intervals (refresh %.2f ms; skipped: over 1.5 refreshes)\n", flicks,
                ours.frames.refreshMs);
    printIntervals("EasingAction", ours.frames);
    printIntervals("ListView", view);
    std::printf("  skipped share: ours %.2f %%, ListView %.2f %%, %+.2f points  (goal: at most +1)\n",
                ours.frames.skippedShare(), view.skippedShare(), ours.frames.skippedShare() - view.skippedShare());
    std::fflush(stdout);
    return 0;
}

int runOneRenderer(int flicks, const QString& shots)
{
    const QList<Booking> rows = makeBookings();
    std::printf("renderer: %s\n", qPrintable(rendererInUse()));

    const FirstFrames first = firstFrames(rows);
    if (first.same.held())
        std::printf("first frame of %d rows (median of %d): EasingAction %.3f ms, ListView %.3f ms, ratio %.3f"
                    "  (goal: at most 2.0)\n",
                    ROWS, FIRST_FRAME_RUNS, first.oursMs, first.viewMs, first.oursMs / first.viewMs);
    else
        first.same.printError("first frame");

    const Runs runs = runBoth(rows, flickScript(flicks, 360));
    std::printf("%d flicks, scrolled %.0f units in all, last offset %.0f\n", flicks, pathLength(runs.offsets),
                runs.offsets.last());
    printPhase("drag (press to release)", runs.oursDrag, runs.viewDrag, runs.same);
    printPhase("coast", runs.oursCoast, runs.viewCoast, runs.same);

    if (!shots.isEmpty()) {
        QDir().mkpath(shots);
        runs.oursShot.save(QDir(shots).filePath(QStringLiteral("easing_action.png")));
        runs.viewShot.save(QDir(shots).filePath(QStringLiteral("list_view.png")));
    }
    std::fflush(stdout);
    return 0;
}

// Runs this program again for one renderer and passes its report on.
bool runChild(const QString& renderer, const QStringList& args)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QSG_RENDER_LOOP"), QStringLiteral("basic"));
    // Neither the offscreen platform nor Xvfb has a display to pace frames: the platform's
    // frame timer stands in for a 60 Hz one (a frame asked for comes 16 ms after the ask).
    if (!env.contains(QStringLiteral("QT_QPA_UPDATE_IDLE_TIME")))
        env.insert(QStringLiteral("QT_QPA_UPDATE_IDLE_TIME"), QStringLiteral("16"));
    QString program = QCoreApplication::applicationFilePath();
    QStringList arguments = args;
    arguments << QStringLiteral("--renderer") << renderer;
    if (renderer == QLatin1String("software")) {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    } else {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("QSG_RHI_BACKEND"), QStringLiteral("opengl"));
        env.remove(QStringLiteral("QT_QUICK_BACKEND"));
        if (!env.contains(QStringLiteral("DISPLAY"))) {
            const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
            if (xvfb.isEmpty()) {
                std::printf("renderer: OpenGL not measured (no DISPLAY and no xvfb-run)\n");
                return false;
            }
            arguments.prepend(program);
            arguments.prepend(QStringLiteral("-screen 0 1600x1400x24"));
            arguments.prepend(QStringLiteral("-s"));
            arguments.prepend(QStringLiteral("-a"));
            program = xvfb;
        }
    }
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(program, arguments);
    if (!child.waitForFinished(-1) || child.exitCode() != 0) {
        std::printf("renderer %s: the run failed (%s)\n", qPrintable(renderer), qPrintable(child.errorString()));
        return false;
    }
    std::printf("%s\n", child.readAllStandardOutput().constData());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QStringList passOn;
    QString renderer;
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--renderer" && i + 1 < argc)
            renderer = QString::fromLocal8Bit(argv[++i]);
        else
            passOn << QString::fromLocal8Bit(argv[i]);
    }
    if (renderer.isEmpty()) {
        QCoreApplication app(argc, argv);
        const bool software = runChild(QStringLiteral("software"), passOn);
        const bool opengl = runChild(QStringLiteral("opengl"), passOn);
        return software && opengl ? 0 : 1;
    }

    if (renderer == QLatin1String("software")) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
            qputenv("QT_QUICK_BACKEND", "software");
    }
    QGuiApplication app(argc, argv);
    int flicks = 0;
    QString shots;
    bool live = false;
    for (int i = 0; i < passOn.size(); ++i) {
        if (passOn[i] == QLatin1String("--shots") && i + 1 < passOn.size())
            shots = passOn[++i] + QLatin1Char('/') + renderer;
        else if (passOn[i] == QLatin1String("--live"))
            live = true;
        else
            flicks = std::max(1, passOn[i].toInt());
    }
    if (live)
        return runLive(flicks > 0 ? flicks : LIVE_FLICKS);
    return runOneRenderer(flicks > 0 ? flicks : FLICKS, shots);
}
