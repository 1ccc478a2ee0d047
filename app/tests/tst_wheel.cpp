#include "AppFixture.h"

#include "display/Rect.h"
#include "display/Stage.h"
#include "main/item/PictureShowWin.h"
#include "static/EasingAction.h"
#include "static/EasingX.h"
#include "static/GlobalConstant.h"
#include "static/input/WheelScroll.h"
#include "static/pickers/TimeWheel.h"
#include "static/widgets/ListContent.h"

#include <QImage>
#include <QtTest>

namespace {

constexpr QSize PHONE(720, 1280);       // myScale 1, overscroll limit 213
constexpr QSize WIDE_PHONE(1080, 1920); // myScale 1.5, the same limit in design units
constexpr double MASK_Y = 100;
constexpr double MASK_H = 600;
constexpr double STRIP_X = 60;
constexpr double STRIP_Y = 800; // below the list's mask, on the list's frame
// Long enough for a run of wheel steps to end and a bounce to finish.
constexpr int SETTLE_MS = int(WheelScroll::QUIET_MS + EasingAction::BOUNCE_MS) + 100;

// One event as a device sends it: a wheel's angle (120 a notch) or a touchpad's pixels.
struct Step {
    QPoint angle;
    QPoint pixels;
    Qt::ScrollPhase phase = Qt::NoScrollPhase;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};
using Steps = QList<Step>;

Step notches(int down, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return {QPoint(0, -120 * down), QPoint(), Qt::NoScrollPhase, modifiers};
}

Step sideNotches(int left)
{
    return {QPoint(-120 * left, 0), QPoint()};
}

// A touchpad scroll: the content follows `dx`/`dy` screen pixels (negative: up or left).
Step pad(int dx, int dy, Qt::ScrollPhase phase = Qt::ScrollUpdate)
{
    return {QPoint(dx, dy) * 4, QPoint(dx, dy), phase};
}

void send(AppFixture& app, QPointF at, const Step& s)
{
    app.wheel(at, s.angle, s.pixels, s.phase, s.modifiers);
}

void sendAll(AppFixture& app, QPointF at, const Steps& steps)
{
    for (const Step& s : steps) {
        send(app, at, s);
        app.clock().advance(10);
    }
}

// A list as the app builds one (a frame scaled by myScale, a mask, the content
// under an EasingAction) and a picture strip under it, on the same frame.
struct Scene {
    Node* frame = nullptr;
    ListContent* list = nullptr;
    Node* strip = nullptr;
    int pulls = 0;

    explicit Scene(Node* parent, double contentHeight = 1600, bool autoLoad = false, bool isRoll = true)
    {
        frame = new Node(parent);
        frame->setScale(GlobalConstant::myScale);
        auto* mask = new Rect(GlobalConstant::MAIN_WIDTH, MASK_H, Qt::transparent, frame);
        mask->setPos(0, MASK_Y);
        list = new ListContent(MASK_H, frame);
        // Rows with gaps between them (the wheel scrolls over a gap too); the last one ends the content.
        for (double y = 0; y < contentHeight; y += 100)
            (new Rect(GlobalConstant::MAIN_WIDTH, y + 100 < contentHeight ? 60 : 100, Qt::white, list))->setY(y);
        auto pulled = [this] { ++pulls; };
        new EasingAction(
            list, mask,
            {.loadPastEnds = autoLoad, .onPullPastTop = pulled, .onPullPastBottom = pulled, .dragPastEnds = isRoll});
        auto* stripMask = new Rect(600, 200, Qt::transparent, frame);
        stripMask->setPos(STRIP_X, STRIP_Y);
        strip = new Node(frame);
        new Rect(1000, 200, Qt::gray, strip);
        strip->setPos(STRIP_X, STRIP_Y);
        new EasingX(strip, stripMask, STRIP_X);
    }

    // Screen points over the list's rows, over a gap between two rows, over the strip.
    QPointF overList() const { return frame->mapToScreen(QPointF(360, MASK_Y + 250)); }
    QPointF overGap() const { return frame->mapToScreen(QPointF(360, MASK_Y + 80)); }
    QPointF overStrip() const { return frame->mapToScreen(QPointF(STRIP_X + 300, STRIP_Y + 100)); }
};

} // namespace

Q_DECLARE_METATYPE(Step)

class TestWheel : public QObject {
    Q_OBJECT

private slots:
    void listScrolls_data();
    void listScrolls();
    void touchpadEndBouncesAtOnce();
    void stripScrolls_data();
    void stripScrolls();
    void timeWheelTurns_data();
    void timeWheelTurns();
    void topLayerCoversTheListUnderIt();
    void ctrlWheelZoomsTheViewer();
};

void TestWheel::listScrolls_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<double>("contentHeight");
    QTest::addColumn<bool>("autoLoad");
    QTest::addColumn<bool>("isRoll");
    QTest::addColumn<bool>("overGap");
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<double>("moved");   // the content's top right after the steps
    QTest::addColumn<double>("settled"); // once the run has ended

    // The content's top runs from 100 down to -900; the limit is 213 past either end.
    QTest::newRow("a notch down: three rows up")
        << PHONE << 1600.0 << false << true << false << Steps{notches(1)} << -20.0 << -20.0;
    QTest::newRow("three notches, no coast after")
        << PHONE << 1600.0 << false << true << false << Steps{notches(1), notches(1), notches(1)} << -260.0 << -260.0;
    QTest::newRow("over the gap between rows")
        << PHONE << 1600.0 << false << true << true << Steps{notches(2)} << -140.0 << -140.0;
    QTest::newRow("a notch down then up")
        << PHONE << 1600.0 << false << true << false << Steps{notches(2), notches(-1)} << -20.0 << -20.0;
    QTest::newRow("the same notch on a wider screen")
        << WIDE_PHONE << 1600.0 << false << true << false << Steps{notches(1)} << -20.0 << -20.0;
    QTest::newRow("touchpad pixels") << PHONE << 1600.0 << false << true << false
                                     << Steps{pad(0, -30, Qt::ScrollBegin), pad(0, -15)} << 55.0 << 55.0;
    QTest::newRow("touchpad pixels on a wider screen: under the pointer")
        << WIDE_PHONE << 1600.0 << false << true << false << Steps{pad(0, -45)} << 70.0 << 70.0;
    QTest::newRow("a notch up at the top bounces back")
        << PHONE << 1600.0 << false << true << false << Steps{notches(-1)} << 220.0 << 100.0;
    QTest::newRow("past the top stops at the limit, loads nothing")
        << PHONE << 1600.0 << true << true << false << Steps{notches(-3)} << 313.0 << 100.0;
    QTest::newRow("past the end stops at the limit, loads nothing")
        << PHONE << 1600.0 << true << true << false << Steps{notches(11)} << -1113.0 << -900.0;
    QTest::newRow("isRoll off holds the top")
        << PHONE << 1600.0 << false << false << false << Steps{notches(-1)} << 100.0 << 100.0;
    QTest::newRow("isRoll off holds the end")
        << PHONE << 1600.0 << false << false << false << Steps{notches(10)} << -900.0 << -900.0;
    QTest::newRow("a content that fits does not move")
        << PHONE << MASK_H << true << true << false << Steps{notches(-1), notches(2)} << 100.0 << 100.0;
    QTest::newRow("a sideways wheel leaves the list")
        << PHONE << 1600.0 << false << true << false << Steps{sideNotches(1), pad(-30, 0)} << 100.0 << 100.0;
    QTest::newRow("Ctrl+wheel is a pinch, not a scroll")
        << PHONE << 1600.0 << false << true << false << Steps{notches(1, Qt::ControlModifier)} << 100.0 << 100.0;
}

void TestWheel::listScrolls()
{
    QFETCH(QSize, screen);
    QFETCH(double, contentHeight);
    QFETCH(bool, autoLoad);
    QFETCH(bool, isRoll);
    QFETCH(bool, overGap);
    QFETCH(Steps, steps);
    QFETCH(double, moved);
    QFETCH(double, settled);

    AppFixture app(screen);
    Scene scene(app.stage(), contentHeight, autoLoad, isRoll);
    sendAll(app, overGap ? scene.overGap() : scene.overList(), steps);
    QCOMPARE(scene.list->y(), moved);
    app.clock().advance(SETTLE_MS);
    QCOMPARE(scene.list->y(), settled);
    QCOMPARE(scene.pulls, 0);
    QCOMPARE(scene.strip->x(), STRIP_X);
}

void TestWheel::touchpadEndBouncesAtOnce()
{
    AppFixture app(PHONE);
    Scene scene(app.stage());
    const QPointF at = scene.overList();
    sendAll(app, at, {pad(0, 40, Qt::ScrollBegin), pad(0, 40), pad(0, 40, Qt::ScrollMomentum)});
    QCOMPARE(scene.list->y(), 220.0);
    send(app, at, pad(0, 0, Qt::ScrollEnd));
    app.clock().advance(int(EasingAction::BOUNCE_MS) + 20);
    QCOMPARE(scene.list->y(), MASK_Y);

    // A press takes the list from the wheel: no bounce comes after the finger lets go.
    sendAll(app, at, {notches(3)});
    app.press(at);
    app.clock().advance(SETTLE_MS);
    QCOMPARE(scene.list->y(), -260.0);
    app.release(at);
}

void TestWheel::stripScrolls_data()
{
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<double>("moved");
    QTest::addColumn<double>("settled");
    QTest::addColumn<double>("listY");

    // The strip's left runs from 60 to -340, 50 past either end at most.
    QTest::newRow("a sideways notch") << Steps{sideNotches(1)} << -60.0 << -60.0 << MASK_Y;
    QTest::newRow("Shift turns the wheel sideways") << Steps{notches(1, Qt::ShiftModifier)} << -60.0 << -60.0 << MASK_Y;
    QTest::newRow("touchpad pixels") << Steps{pad(-25, 0), pad(-10, 0)} << 25.0 << 25.0 << MASK_Y;
    QTest::newRow("past the left end bounces back") << Steps{sideNotches(-1)} << 110.0 << STRIP_X << MASK_Y;
    QTest::newRow("past the right end bounces back") << Steps{sideNotches(5)} << -390.0 << -340.0 << MASK_Y;
    // A vertical wheel over the strip goes to the list around it.
    QTest::newRow("a vertical notch scrolls the list") << Steps{notches(1)} << STRIP_X << STRIP_X << -20.0;
}

void TestWheel::stripScrolls()
{
    QFETCH(Steps, steps);
    QFETCH(double, moved);
    QFETCH(double, settled);
    QFETCH(double, listY);

    AppFixture app(PHONE);
    Scene scene(app.stage());
    // The strip inside the list's content, as in a list of posts with pictures.
    auto* row = new Node(scene.list);
    row->setY(300);
    auto* stripMask = new Rect(600, 200, Qt::transparent, row);
    stripMask->setPos(STRIP_X, 0);
    auto* strip = new Node(row);
    new Rect(1000, 200, Qt::gray, strip);
    strip->setX(STRIP_X);
    new EasingX(strip, stripMask, STRIP_X);

    sendAll(app, strip->mapToScreen(QPointF(300, 100)), steps);
    QCOMPARE(strip->x(), moved);
    app.clock().advance(SETTLE_MS);
    QCOMPARE(strip->x(), settled);
    QCOMPARE(scene.list->y(), listY);
}

void TestWheel::timeWheelTurns_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<int>("value");

    QTest::newRow("a notch down: the next value") << PHONE << Steps{notches(1)} << 1;
    QTest::newRow("five notches") << PHONE << Steps{notches(2), notches(3)} << 5;
    QTest::newRow("a notch up at 0 stays at 0") << PHONE << Steps{notches(-1)} << 0;
    QTest::newRow("past the last value stops there") << PHONE << Steps{notches(30)} << 23;
    QTest::newRow("a notch on a wider screen") << WIDE_PHONE << Steps{notches(1)} << 1;
    QTest::newRow("touchpad short of half a row snaps back") << PHONE << Steps{pad(0, -50)} << 0;
    QTest::newRow("touchpad past half a row snaps on") << PHONE << Steps{pad(0, -40), pad(0, -30)} << 1;
    QTest::newRow("touchpad pixels on a wider screen") << WIDE_PHONE << Steps{pad(0, -100)} << 1;
}

void TestWheel::timeWheelTurns()
{
    QFETCH(QSize, screen);
    QFETCH(Steps, steps);
    QFETCH(int, value);

    AppFixture app(screen);
    auto* frame = new Node(app.stage());
    frame->setScale(GlobalConstant::myScale);
    auto* wheel = new TimeWheel(23, frame, frame);
    wheel->setPos(100, 300);
    sendAll(app, wheel->mapToScreen(QPointF(TimeWheel::WIDTH / 2, TimeWheel::HEIGHT / 2)), steps);
    app.clock().advance(SETTLE_MS);
    QCOMPARE(wheel->value(), value);
    QCOMPARE(wheel->strip()->y(), TimeWheel::yOf(value));
}

void TestWheel::topLayerCoversTheListUnderIt()
{
    AppFixture app(PHONE);
    Scene under(app.stage());
    // A dialog layer: a dim cover over the whole screen and a panel with a list of its own.
    auto* layer = new Node(app.stage());
    new Rect(720, 1280, QColor(0, 0, 0, 100), layer);
    auto* panel = new Node(layer);
    panel->setY(300);
    Scene dialog(panel);

    sendAll(app, QPointF(360, 200), {notches(1), pad(-30, -30), notches(1, Qt::ShiftModifier)});
    sendAll(app, dialog.overList(), {notches(1)});
    sendAll(app, dialog.overStrip(), {sideNotches(1)});
    QCOMPARE(under.list->y(), MASK_Y);
    QCOMPARE(under.strip->x(), STRIP_X);
    QCOMPARE(dialog.list->y(), -20.0);
    QCOMPARE(dialog.strip->x(), -60.0);

    // Once the layer is gone the list under it takes the wheel again.
    layer->removeFromParent();
    sendAll(app, QPointF(360, 200), {notches(1)});
    QCOMPARE(under.list->y(), -20.0);
}

void TestWheel::ctrlWheelZoomsTheViewer()
{
    AppFixture app(PHONE);
    Scene under(app.stage());
    auto* layer = new Node(app.stage());
    QImage picture(300, 300, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    auto* viewer = new PictureShowWin(layer, picture);
    app.clock().advance(500);
    const double before = viewer->mPicture->scale();
    const QPointF centre(360, 640);

    sendAll(app, centre, {notches(-1, Qt::ControlModifier)});
    const double zoomed = viewer->mPicture->scale();
    QVERIFY2(zoomed > before, qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(zoomed)));
    sendAll(app, centre, {notches(1, Qt::ControlModifier)});
    QVERIFY(viewer->mPicture->scale() < zoomed);
    // A plain wheel over the viewer does not reach the list behind it.
    sendAll(app, centre, {notches(1), pad(0, -40)});
    app.clock().advance(SETTLE_MS);
    QCOMPARE(under.list->y(), MASK_Y);
}

QTEST_MAIN(TestWheel)
#include "tst_wheel.moc"
