// Frame times of a kinetic list: 1000 booking rows in a content node scrolled
// by EasingAction, against a Qt Quick ListView showing the same rows with the
// same look, scrolled along the same path, in one run.
//
//   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
//   cmake --build build-rel --target bench_kinetic_list
//   ./build-rel/bench/bench_kinetic_list [flicks] [--shots DIR]
//
// Defaults: 40 flicks, the offscreen platform and the software renderer
// (QT_QPA_PLATFORM and QT_QUICK_BACKEND override them). --shots saves one
// frame from the middle of the run of each list, to check that both look the same.
//
// Each flick presses, drags the finger 300 pixels over the next 12 frames
// (16 ms each, on the manual scheduler) and releases; the list then coasts for
// 125 frames, the longest coast there is. Our list gets real pointer events and
// frame ticks, so its frame time includes the pointer delivery and
// EasingAction's work. The ListView is given the content position our list had
// in each frame (contentY), so both draw the same frames; its time includes
// laying out and creating its delegates. A frame is timed from its first input
// to the end of QQuickWindow::grabWindow(), which polishes, synchronizes and
// renders the whole window. The two lists take turns frame by frame, so a busy
// machine slows both alike; the rest of an event-loop turn runs between frames,
// untimed. The summary compares the 99th percentiles.
#include "display/Label.h"
#include "display/Rect.h"
#include "display/Stage.h"
#include "static/EasingAction.h"
#include "static/GlobalConstant.h"
#include "static/ListContent.h"
#include "time/ManualScheduler.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardItemModel>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <numeric>

namespace {

constexpr int ROWS = 1000;
constexpr QSize SCREEN(720, 1280);
constexpr double MASK_Y = 90;
constexpr double MASK_H = 1100;
constexpr double ROW_H = 130;
constexpr int DRAG_FRAMES = 12;
constexpr double DRAG_STEP = 25;
constexpr int COAST_FRAMES = 125;
constexpr int WARM_UP_FRAMES = 5;

struct Booking {
    QString date, time, name, fee;
};

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QChar('0'));
}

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

void addRow(ListContent* content, const Booking& b, int index)
{
    auto* row = new Rect(GlobalConstant::MAIN_WIDTH, ROW_H, Qt::white, content);
    row->setY(index * ROW_H);
    auto* line = new Rect(GlobalConstant::MAIN_WIDTH, 1, look::LINE, row);
    line->setY(ROW_H - 1);
    addLabel(row, b.date, look::SMALL, look::GREY, look::LEFT, look::DATE_Y);
    addLabel(row, b.time, look::BIG, look::TEXT, look::LEFT, look::TIME_Y);
    addLabel(row, b.name, look::BIG, look::TEXT, look::NAME_X, look::NAME_Y);
    Label* fee = addLabel(row, b.fee, look::BIG, look::FEE, 0, look::FEE_Y);
    fee->setX(look::RIGHT - fee->textWidth());
}

class OurList {
public:
    explicit OurList(const QList<Booking>& rows)
    {
        Scheduler::setInstance(&m_clock);
        m_window.resize(SCREEN);
        m_window.show();
        m_stage = new Stage(&m_window);
        GlobalConstant::myStage = m_stage;
        GlobalConstant::myStageWidth = SCREEN.width();
        GlobalConstant::myStageHeight = SCREEN.height();
        GlobalConstant::myScale = double(SCREEN.width()) / GlobalConstant::MAIN_WIDTH;

        auto* mask = new Rect(GlobalConstant::MAIN_WIDTH, MASK_H, Qt::transparent, m_stage);
        mask->setY(MASK_Y);
        m_content = new ListContent(MASK_H, m_stage);
        for (int i = 0; i < rows.size(); ++i)
            addRow(m_content, rows[i], i);
        new EasingAction(m_content, mask);
    }
    ~OurList()
    {
        delete m_stage;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Scheduler::setInstance(nullptr);
    }

    QQuickWindow& window() { return m_window; }
    double offset() const { return MASK_Y - m_content->y(); }

    void send(QEvent::Type type, QPointF at)
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, at, m_window.mapToGlobal(at), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(&m_window, &event);
    }
    void frame() { m_clock.advance(ManualScheduler::FRAME_MS); }

private:
    ManualScheduler m_clock;
    QQuickWindow m_window;
    Stage* m_stage = nullptr;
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
                       "  ListView { objectName: \"list\"; y: %3; width: %1; height: %4; clip: true; model: rows\n"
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
    explicit QmlList(const QList<Booking>& rows) : m_model(bookingModel(rows))
    {
        m_window.resize(SCREEN);
        m_window.show();
        m_engine.rootContext()->setContextProperty(QStringLiteral("rows"), m_model.get());
        QQmlComponent component(&m_engine);
        component.setData(listViewSource(), QUrl());
        m_root.reset(qobject_cast<QQuickItem*>(component.create()));
        if (!m_root)
            qFatal("ListView: %s", qPrintable(component.errorString()));
        m_root->setParentItem(m_window.contentItem());
        m_list = m_root->findChild<QQuickItem*>(QStringLiteral("list"));
    }

    QQuickWindow& window() { return m_window; }
    void setOffset(double offset) { m_list->setProperty("contentY", offset); }

private:
    std::unique_ptr<QStandardItemModel> m_model;
    QQuickWindow m_window;
    QQmlEngine m_engine;
    std::unique_ptr<QQuickItem> m_root;
    QQuickItem* m_list = nullptr;
};

// ---- measuring --------------------------------------------------------------

struct FingerStep {
    QEvent::Type type; // QEvent::None: the finger does nothing this frame
    QPointF at;
};

// Per frame: what the finger does before the frame's tick.
QList<FingerStep> flickScript(int flicks)
{
    QList<FingerStep> script;
    for (int f = 0; f < flicks; ++f) {
        // Mostly down the list (finger up); every fifth flick back up.
        const double direction = f % 5 == 4 ? 1 : -1;
        const QPointF start(360, direction < 0 ? 1100 : 300);
        script.append({QEvent::MouseButtonPress, start});
        for (int i = 1; i <= DRAG_FRAMES; ++i)
            script.append({QEvent::MouseMove, start + QPointF(0, direction * DRAG_STEP * i)});
        script.append({QEvent::MouseButtonRelease, start + QPointF(0, direction * DRAG_STEP * DRAG_FRAMES)});
        for (int i = 0; i < COAST_FRAMES; ++i)
            script.append(FingerStep{QEvent::None, QPointF()});
    }
    return script;
}

double timedFrame(QQuickWindow& window, const std::function<void()>& input, QImage* shot = nullptr)
{
    QElapsedTimer clock;
    clock.start();
    input();
    QImage image = window.grabWindow();
    const double ms = clock.nsecsElapsed() / 1e6;
    if (shot)
        *shot = std::move(image);
    // The rest of an event loop turn (deletions, queued calls) runs between frames, untimed.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return ms;
}

void warmUp(QQuickWindow& window)
{
    for (int i = 0; i < WARM_UP_FRAMES; ++i)
        timedFrame(window, [] {});
}

struct Runs {
    QList<double> oursMs, viewMs, offsets;
    QImage oursShot, viewShot;
};

// Frame by frame, ours then the ListView at the position ours reached, so a
// busy machine slows both alike.
Runs runBoth(const QList<Booking>& rows, const QList<FingerStep>& script)
{
    OurList ours(rows);
    QmlList view(rows);
    warmUp(ours.window());
    warmUp(view.window());
    Runs runs;
    for (const FingerStep& step : script) {
        const bool shoot = runs.offsets.size() == script.size() / 2;
        auto oursFrame = [&] {
            if (step.type != QEvent::None)
                ours.send(step.type, step.at);
            ours.frame();
        };
        runs.oursMs.append(timedFrame(ours.window(), oursFrame, shoot ? &runs.oursShot : nullptr));
        const double offset = ours.offset();
        runs.offsets.append(offset);
        auto viewFrame = [&] { view.setOffset(offset); };
        runs.viewMs.append(timedFrame(view.window(), viewFrame, shoot ? &runs.viewShot : nullptr));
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

double percentile(QList<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const auto rank = qsizetype(std::ceil(p / 100.0 * values.size()));
    return values[std::clamp<qsizetype>(rank - 1, 0, values.size() - 1)];
}

void printStats(const char* name, const QList<double>& ms)
{
    const double mean = std::accumulate(ms.begin(), ms.end(), 0.0) / ms.size();
    std::printf("%-22s frames %5lld  mean %7.3f  p50 %7.3f  p95 %7.3f  p99 %7.3f  max %7.3f ms\n", name,
                qlonglong(ms.size()), mean, percentile(ms, 50), percentile(ms, 95), percentile(ms, 99),
                *std::max_element(ms.begin(), ms.end()));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);

    int flicks = 40;
    QString shots;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--shots") && i + 1 < args.size())
            shots = args[++i];
        else
            flicks = std::max(1, args[i].toInt());
    }

    const QList<Booking> rows = makeBookings();
    const QList<FingerStep> script = flickScript(flicks);
    const Runs runs = runBoth(rows, script);

    std::printf("%d rows, %d flicks, scrolled %.0f units in all, last offset %.0f\n", ROWS, flicks,
                pathLength(runs.offsets), runs.offsets.last());
    printStats("EasingAction content", runs.oursMs);
    printStats("ListView", runs.viewMs);
    const double ratio = percentile(runs.oursMs, 99) / percentile(runs.viewMs, 99);
    std::printf("p99 ratio (ours / ListView): %.3f  (goal: at most 1.0)\n", ratio);

    if (!shots.isEmpty()) {
        QDir().mkpath(shots);
        runs.oursShot.save(QDir(shots).filePath(QStringLiteral("easing_action.png")));
        runs.viewShot.save(QDir(shots).filePath(QStringLiteral("list_view.png")));
    }
    return 0;
}
