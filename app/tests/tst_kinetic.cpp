#include "AppFixture.h"
#include "AppSteps.h"
#include "OffscreenScreens.h"

#include "display/Label.h"
#include "display/PinchRecognizer.h"
#include "display/Rect.h"
#include "display/TouchArea.h"
#include "static/CommonInfoBall.h"
#include "static/EasingAction.h"
#include "static/EasingX.h"
#include "static/GlobalConstant.h"
#include "static/input/KineticCoast.h"
#include "static/input/TapTest.h"
#include "static/widgets/LazyRow.h"
#include "static/widgets/ListContent.h"

#include <QEasingCurve>
#include <QtTest>

#include <memory>

namespace {

constexpr QSize PHONE(720, 1280);       // myScale 1, overscroll limit 213
constexpr QSize WIDE_PHONE(1080, 1920); // myScale 1.5
constexpr double MASK_Y = 100;
constexpr double MASK_H = 600;
// Frames fall on multiples of this many milliseconds of the test clock; the bounce test relies on
// that.
constexpr int FRAME = int(ManualScheduler::FRAME_MS);

// The defaults describe a plain scrolling list. Tests use designated initialisers to name only
// what they vary, so the members have to be named in this order.
struct ListOptions {
    double contentHeight = 1600; // range 1000: the content's top runs from 100 down to -900
    bool autoLoad = false;
    bool horizontal = false;
    bool isRoll = true;
    // When false, the action gets an empty callback on that side, as the first or last sub-list
    // has no neighbour there.
    bool withLeft = true;
    bool withRight = true;
};

// A list as the app builds one: a frame scaled by myScale holding a mask and
// the content under an EasingAction, with the callbacks counted.
struct ListScene {
    // The scene does not delete these nodes. It only points at them, so a test that removes one
    // must not use its pointer afterwards.
    Node* frame = nullptr;
    Rect* mask = nullptr;
    ListContent* content = nullptr;
    EasingAction* easing = nullptr;
    // Raised by the callbacks given to the EasingAction, which hold the addresses of these fields.
    int tops = 0, lefts = 0, bottoms = 0, rights = 0;

    double y() const { return content->y(); }
};

Node* addFrame(AppFixture& app)
{
    auto* frame = new Node(app.stage());
    // Everything below the frame is then laid out in units of a 720-wide design. On the 1080-wide
    // phone, 100 units cover 150 pixels.
    frame->setScale(GlobalConstant::myScale);
    return frame;
}

std::unique_ptr<ListScene> buildList(AppFixture& app, const ListOptions& o = {})
{
    auto s = std::make_unique<ListScene>();
    ListScene* scene = s.get();
    s->frame = addFrame(app);
    s->mask = new Rect(GlobalConstant::MAIN_WIDTH, MASK_H, Qt::transparent, s->frame);
    s->mask->setPos(0, MASK_Y);
    s->content = new ListContent(MASK_H, s->frame);
    if (o.contentHeight > MASK_H)
        new Rect(GlobalConstant::MAIN_WIDTH, o.contentHeight, Qt::white, s->content);
    auto counter = [](int* n) { return [n] { ++*n; }; };
    s->easing = new EasingAction(s->content, s->mask,
                                 {.loadPastEnds = o.autoLoad,
                                  .onPullPastTop = counter(&scene->tops),
                                  .onPullPastBottom = counter(&scene->bottoms),
                                  .recognizeSwipes = o.horizontal,
                                  .onSwipeRight = o.withLeft ? counter(&scene->lefts) : EasingAction::Callback{},
                                  .onSwipeLeft = o.withRight ? counter(&scene->rights) : EasingAction::Callback{},
                                  .dragPastEnds = o.isRoll});
    return s;
}

// A point on the screen over the middle of the list's mask.
QPointF overList(double dy = 0)
{
    // The mask's middle is 100 + 300 = 400 units down, so the point is (360, 400) on PHONE and
    // (540, 600) on WIDE_PHONE. The offset dy is scaled along with it and so is in design units.
    return QPointF(360, MASK_Y + 300 + dy) * GlobalConstant::myScale;
}

// Presses at `from`, lets one frame pass, then moves the finger to each
// vertical offset in turn (screen pixels), one frame each; the finger stays down.
void dragAlong(AppFixture& app, QPointF from, const QList<int>& offsets)
{
    app.press(from);
    app.clock().advance(FRAME);
    // Each offset counts from the point of the press, not from the step before: {50, 100} moves
    // the finger 50 pixels twice.
    for (int dy : offsets) {
        app.move(from + QPointF(0, dy));
        app.clock().advance(FRAME);
    }
}

// Both ends are included when the step lands on them: steps(50, 200, 50) gives 50, 100, 150, 200.
// A negative step counts down. The step must not be 0, as v would then never reach the end.
QList<int> steps(int from, int to, int step)
{
    QList<int> out;
    for (int v = from; step > 0 ? v <= to : v >= to; v += step)
        out.append(v);
    return out;
}

// Changes a list's content and returns the content height it now has.
using ContentChange = std::function<double(ListScene&)>;
// Changes a list of rows in some way, with the fixture at hand.
using ListChange = std::function<void(AppFixture&, ListScene&)>;

// Pixels are compared with this colour, so a test that samples a row's centre must find nothing
// drawn over it there.
const QColor ROW_COLOR(0x33, 0x66, 0xcc);

// Each band is 2 units shorter than the distance between rows, which leaves a gap between
// neighbours. Thirty rows of 100 therefore end at 2998, not 3000.
void addRows(ListContent* content, int count, double height)
{
    for (int i = 0; i < count; ++i)
        (new Rect(GlobalConstant::MAIN_WIDTH, height - 2, ROW_COLOR, content))->setY(i * height);
}

// The indices of the lazy rows built so far, in the order they were built;
// it outlives the rows.
using BuildLog = std::shared_ptr<QList<int>>;

// A row as a list builds one: a coloured band and its number; the band of
// an overhanging row reaches 40 units into the next row (a shadow, say).
class TestRow : public LazyRow {
public:
    // The full height goes to LazyRow at once, so the list can lay the row out and count its
    // height before build() has made any children.
    TestRow(int index, double height, bool overhang, BuildLog log, ListContent* list)
        : LazyRow(GlobalConstant::MAIN_WIDTH, height, list), m_index(index), m_overhang(overhang), m_log(std::move(log))
    {
        setY(index * height);
    }

protected:
    void build() override
    {
        // The band is sized from the row's own bounds. For a row of 100 it is 98 high, or 140 when
        // the row overhangs.
        const double h = localBounds().height();
        new Rect(GlobalConstant::MAIN_WIDTH, m_overhang ? h + 40 : h - 2, ROW_COLOR, this);
        (new Label(QString::number(m_index), 28, Qt::white, this))->setPos(20, 10);
        // Logged on every call, so a row built twice would appear twice and spoil the comparison
        // with the expected indices.
        m_log->append(m_index);
    }

private:
    int m_index;
    bool m_overhang;
    BuildLog m_log;
};

constexpr int LAZY_ROWS = 200;

// 200 lazy rows of 100 under the 600-high mask, every tenth one overhanging.
BuildLog addLazyRows(ListContent* content)
{
    // Shared by all the rows and the test, so it can still be read after the rows have been
    // removed.
    auto log = std::make_shared<QList<int>>();
    // Rows 5, 15, 25 and so on overhang. Their bands reach over the next row's top, while the rows
    // themselves stay 100 high.
    for (int i = 0; i < LAZY_ROWS; ++i)
        new TestRow(i, 100, i % 10 == 5, log, content);
    return log;
}

// Rows in the mask are built before those merely near it, so the build order differs from the
// index order. Tests compare the sorted log with the expected indices.
QList<int> sorted(QList<int> values)
{
    std::sort(values.begin(), values.end());
    return values;
}

// Includes both ends: span(0, 8) is nine rows.
QList<int> span(int first, int last)
{
    QList<int> out;
    for (int i = first; i <= last; ++i)
        out.append(i);
    return out;
}

// Draws a frame, then lets the event loop run the idle work that follows it.
QImage showFrame(AppFixture& app)
{
    // Grabbing draws the window, which builds the lazy rows inside the mask. The rows near the
    // mask are left to idle time and get built only when the events are processed.
    QImage frame = app.window().grabWindow();
    QCoreApplication::processEvents();
    return frame;
}

// Every row that lies in the mask is drawn in its colour; every row outside it is culled.
void checkShownRows(const ListScene& list, const QImage& frame)
{
    // Positions are mapped to the screen but sizes are taken as they are, so this check holds only
    // at myScale 1. Its callers all use PHONE.
    const QRectF shown(list.mask->mapToScreen(QPointF()), QSizeF(list.mask->width(), list.mask->height()));
    int drawn = 0;
    // Starts at 1 because child 0 is the list's touch background, not a row.
    for (int i = 1; i < list.content->numChildren(); ++i) {
        Node* row = list.content->childAt(i);
        const QRectF placed(row->mapToScreen(QPointF()), QSizeF(row->width(), row->height()));
        const QRectF part = placed & shown;
        // A row that only touches the mask's edge has an empty intersection. With the list as
        // built, row 6 starts at 700, exactly where the mask ends, and must be culled.
        if (part.isEmpty()) {
            QVERIFY2(row->isCulled(), qPrintable(QStringLiteral("row %1 outside the mask is drawn").arg(i)));
            continue;
        }
        // Samples the middle of the visible part, away from the row's number at its left. The
        // point is used directly as an image pixel, which needs a device-pixel ratio of 1. A
        // failed check returns from this helper only; the calling test goes on.
        QCOMPARE(frame.pixelColor(part.center().toPoint()), ROW_COLOR);
        ++drawn;
    }
    // Without this, a list that had scrolled all its rows out of the mask would pass with nothing
    // compared.
    QVERIFY(drawn > 0);
}

} // namespace

// Makes the two function types usable as QTest data columns. The macro has to stand outside the
// unnamed namespace that holds the aliases.
Q_DECLARE_METATYPE(ContentChange)
Q_DECLARE_METATYPE(ListChange)

class TestKinetic : public QObject {
    Q_OBJECT
public:
    // QtTest calls initMain before it creates the application object, early enough to set up the
    // screens the platform will offer.
    static void initMain() { OffscreenScreens::install({1, 3}); }

private slots:
    void dragAndRelease_data();
    void dragAndRelease();
    void bounceIsCircularEaseInOutOver200ms();
    void rangeFollowsContentChanges_data();
    void rangeFollowsContentChanges();
    void shorterContentIsKeptInRange_data();
    void shorterContentIsKeptInRange();
    void flickStartsCoast_data();
    void flickStartsCoast();
    void coastPath_data();
    void coastPath();
    void framesShowTheLastStepDue_data();
    void framesShowTheLastStepDue();
    void touchDownStopsCoast();
    void disposeStopsEverything();
    void sameFeelOnEveryScreen_data();
    void sameFeelOnEveryScreen();
    void swipe_data();
    void swipe();
    void tapTest_data();
    void tapTest();
    void stripDrag_data();
    void stripDrag();
    void listContentClearKeepsTouchBackground();
    void listDrawsEveryRowInTheMask_data();
    void listDrawsEveryRowInTheMask();
    void lazyRowsBuildWhenTheyComeNear_data();
    void lazyRowsBuildWhenTheyComeNear();
    void lazyRowsKeepPositionsAndRange();
    void removedListBuildsNothingMore_data();
    void removedListBuildsNothingMore();
    void pinchByTwoFingers();
    void pinchByCtrlWheel();
};

void TestKinetic::dragAndRelease_data()
{
    QTest::addColumn<double>("contentHeight");
    QTest::addColumn<bool>("autoLoad");
    QTest::addColumn<bool>("isRoll");
    QTest::addColumn<QList<int>>("path");
    QTest::addColumn<double>("atRelease");
    QTest::addColumn<double>("settled");
    QTest::addColumn<int>("tops");
    QTest::addColumn<int>("bottoms");

    // Limit 213: the content follows while its top lies within [-1113, 313].
    QTest::newRow("content as high as the mask does not move")
        << MASK_H << false << true << steps(50, 400, 50) << 100.0 << 100.0 << 0 << 0;
    // With a job for the top pull even a content that fits can be pulled down, and only down.
    QTest::newRow("content as high as the mask: a pull halts, bounces, loads")
        << MASK_H << true << true << steps(50, 400, 50) << 350.0 << 100.0 << 1 << 0;
    QTest::newRow("content as high as the mask: a pull short of the limit loads nothing")
        << MASK_H << true << true << steps(50, 150, 50) << 250.0 << 100.0 << 0 << 0;
    QTest::newRow("content as high as the mask is not pushed up")
        << MASK_H << true << true << steps(-50, -400, -50) << 100.0 << 100.0 << 0 << 0;
    QTest::newRow("past the start beyond the limit halts, bounces, loads")
        << 1600.0 << true << true << (steps(50, 400, 50) << 300 << 150) << 350.0 << 100.0 << 1 << 0;
    QTest::newRow("the same without auto-load only bounces")
        << 1600.0 << false << true << (steps(50, 400, 50) << 300 << 150) << 350.0 << 100.0 << 0 << 0;
    QTest::newRow("exactly at the limit still follows")
        << 1600.0 << true << true << QList<int>{213, 300} << 400.0 << 100.0 << 1 << 0;
    QTest::newRow("past the start within the limit")
        << 1600.0 << true << true << steps(50, 200, 50) << 300.0 << 100.0 << 0 << 0;
    QTest::newRow("past the end within the limit")
        << 1600.0 << true << true << steps(-50, -1100, -50) << -1000.0 << -900.0 << 0 << 0;
    QTest::newRow("past the end beyond the limit loads, bounces")
        << 1600.0 << true << true << steps(-100, -1400, -100) << -1200.0 << -900.0 << 0 << 1;
    QTest::newRow("past the end beyond the limit without auto-load")
        << 1600.0 << false << true << steps(-100, -1400, -100) << -1200.0 << -900.0 << 0 << 0;
    QTest::newRow("isRoll off holds the start")
        << 1600.0 << true << false << steps(50, 400, 50) << 100.0 << 100.0 << 0 << 0;
    QTest::newRow("isRoll off holds the end")
        << 1600.0 << true << false << steps(-100, -1400, -100) << -900.0 << -900.0 << 0 << 0;
}

void TestKinetic::dragAndRelease()
{
    QFETCH(double, contentHeight);
    QFETCH(bool, autoLoad);
    QFETCH(bool, isRoll);
    QFETCH(QList<int>, path);
    QFETCH(double, atRelease);
    QFETCH(double, settled);
    QFETCH(int, tops);
    QFETCH(int, bottoms);

    AppFixture app(PHONE);
    auto list = buildList(app, {.contentHeight = contentHeight, .autoLoad = autoLoad, .isRoll = isRoll});
    // The limit is taken at construction; a later stage height does not change it.
    GlobalConstant::myStageHeight = 6000;

    dragAlong(app, overList(), path);
    // The overscrolled content has to wait for the release: a bounce that began while the finger
    // is still down would show up in the next comparison.
    app.clock().advance(10 * FRAME); // the finger rests where it ended
    QCOMPARE(list->y(), atRelease);
    app.release(overList(path.last()));
    QCOMPARE(list->tops, tops);
    QCOMPARE(list->bottoms, bottoms);
    // Longer than the 200 ms bounce, so the content has arrived.
    app.clock().advance(216);
    QCOMPARE(list->y(), settled);
    // A further two seconds show that nothing moves on from there and that no callback fires late
    // or a second time.
    app.clock().advance(2000);
    QCOMPARE(list->y(), settled);
    QCOMPARE(list->tops, tops);
    QCOMPARE(list->bottoms, bottoms);
}

void TestKinetic::bounceIsCircularEaseInOutOver200ms()
{
    AppFixture app(PHONE);
    auto list = buildList(app);
    dragAlong(app, overList(), {150});
    QCOMPARE(list->y(), 250.0);
    // The bounce is timed from the release, which need not fall on a frame.
    const qint64 releasedAt = app.clock().now();
    app.release(overList(150));

    app.clock().advance(100);
    // The position changes only on frames, so the expected value is worked out for the last frame
    // at or before now, not for the full 100 ms.
    const qint64 frameAt = app.clock().now() / FRAME * FRAME;
    const double progress = QEasingCurve(QEasingCurve::InOutCirc).valueForProgress((frameAt - releasedAt) / 200.0);
    // The bounce covers the 150 units from 250 back to 100.
    QCOMPARE(list->y(), 250.0 - 150.0 * progress);
    // Stops 1 ms before the bounce is due to end, where the content must still be short of its
    // place. The next frame then has to land exactly on 100.
    app.clock().advance(releasedAt + 200 - app.clock().now() - 1);
    QVERIFY(list->y() > 100.0);
    app.clock().advance(FRAME);
    QCOMPARE(list->y(), 100.0);
}

void TestKinetic::rangeFollowsContentChanges_data()
{
    QTest::addColumn<ContentChange>("change");

    // The list starts with the background and one 1600-high row.
    auto tallRow = [](ListScene& s) { return s.content->childAt(1); };
    // The new row stands directly under the first: 1600 + 400 = 2000.
    QTest::newRow("rows appended") << ContentChange([](ListScene& s) {
        new Rect(720, 400, Qt::white, s.content);
        s.content->childAt(2)->setY(1600);
        return 2000.0;
    });
    // The row's bottom counts, not just its height: 300 + 1600 = 1900.
    QTest::newRow("a row moved") << ContentChange([=](ListScene& s) {
        tallRow(s)->setY(300);
        return 1900.0;
    });
    // A hidden row adds nothing, and the touch background keeps the height at the mask's 600.
    QTest::newRow("a row hidden") << ContentChange([=](ListScene& s) {
        tallRow(s)->setVisible(false);
        return MASK_H;
    });
    QTest::newRow("a row inside a group grew") << ContentChange([](ListScene& s) {
        auto* group = new Node(s.content);
        auto* inner = new Rect(720, 100, Qt::white, group);
        (void)s.content->height();
        // The content's height was read just before this, so a value kept from that reading is now
        // wrong. The change comes from two levels down and still has to reach the list.
        inner->setSize(720, 2500);
        return 2500.0;
    });
    QTest::newRow("a label grew with its font") << ContentChange([](ListScene& s) {
        auto* label = new Label(QStringLiteral("末行"), 28, Qt::black, s.content);
        label->setY(1590);
        (void)s.content->height();
        // At its first size the label may end near 1600. The large font makes it the lowest thing
        // in the list, so the new height is its top at 1590 plus its own height.
        label->setFontSize(300);
        return 1590 + label->height();
    });
    QTest::newRow("rows cleared") << ContentChange([](ListScene& s) {
        s.content->clear();
        return MASK_H;
    });
}

void TestKinetic::rangeFollowsContentChanges()
{
    QFETCH(ContentChange, change);

    AppFixture app(PHONE);
    auto list = buildList(app);
    // A touch that does not move has the controller read the content's height first.
    dragAlong(app, overList(), {});
    app.release(overList());
    // The change comes after a touch has made the controller read the old height, so the drag
    // below works only if the controller reads it again.
    const double height = change(*list);
    QCOMPARE(list->content->height(), height);

    // The drag goes far beyond the longest range in the table, 2500 - 600 = 1900, so each list is
    // pulled past its end and falls back to it.
    dragAlong(app, overList(), steps(-100, -4000, -100));
    app.release(overList(-4000));
    app.clock().advance(216);
    // A height of 2000 gives a range of 1400 and an end at -1300; a list no higher than the mask
    // stays at 100. The rounding up matters for the label, whose height need not be whole.
    QCOMPARE(list->y(), 100.0 - std::max(0.0, std::ceil(height - MASK_H)));
}

void TestKinetic::shorterContentIsKeptInRange_data()
{
    QTest::addColumn<double>("shorterHeight");
    QTest::addColumn<double>("expectedY");
    // Scrolled to the end of 1600 (y -900): a reload leaves fewer rows.
    QTest::newRow("still longer than the mask") << 1000.0 << 100.0 - (1000 - MASK_H);
    QTest::newRow("shorter than the mask: to the top") << 300.0 << 100.0;
    QTest::newRow("long enough: stays where it was") << 1600.0 << -900.0;
}

void TestKinetic::shorterContentIsKeptInRange()
{
    QFETCH(double, shorterHeight);
    QFETCH(double, expectedY);
    AppFixture app(PHONE);
    auto list = buildList(app);
    dragAlong(app, overList(), steps(-100, -4000, -100));
    app.release(overList(-4000));
    app.clock().advance(216);
    QCOMPARE(list->y(), -900.0);

    // A finger on the list keeps it where the finger has it; its release bounces it back.
    app.press(overList());
    list->content->clear();
    if (shorterHeight > MASK_H)
        new Rect(GlobalConstant::MAIN_WIDTH, shorterHeight, Qt::white, list->content);
    list->easing->keepInRange();
    QCOMPARE(list->y(), -900.0);
    app.release(overList());
    app.clock().advance(216);
    QCOMPARE(list->y(), expectedY);
    // Without a finger, at once.
    list->content->setY(-900);
    list->easing->keepInRange();
    QCOMPARE(list->y(), expectedY);
}

// The rows stand on both sides of each bound. A flick lasts more than 100 ms and less than 600 ms
// and travels more than 100 design units; the bounds themselves do not count.
void TestKinetic::flickStartsCoast_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<bool>("isRoll");
    QTest::addColumn<int>("fingerDy");
    QTest::addColumn<int>("ms");
    QTest::addColumn<bool>("coasts");

    QTest::newRow("150 px in 300 ms") << PHONE << true << -150 << 300 << true;
    QTest::newRow("isRoll off still coasts") << PHONE << false << -150 << 300 << true;
    QTest::newRow("599 ms") << PHONE << true << -150 << 599 << true;
    QTest::newRow("600 ms") << PHONE << true << -150 << 600 << false;
    QTest::newRow("101 ms") << PHONE << true << -150 << 101 << true;
    QTest::newRow("100 ms") << PHONE << true << -150 << 100 << false;
    QTest::newRow("101 px") << PHONE << true << -101 << 300 << true;
    QTest::newRow("100 px") << PHONE << true << -100 << 300 << false;
    // The distance is judged after dividing by myScale: 150 / 1.5 is exactly 100 and fails, while
    // 151 / 1.5 is about 100.7 and passes.
    QTest::newRow("myScale 1.5: 150 px is 100 units, not enough") << WIDE_PHONE << true << -150 << 300 << false;
    QTest::newRow("myScale 1.5: 151 px") << WIDE_PHONE << true << -151 << 300 << true;
}

void TestKinetic::flickStartsCoast()
{
    QFETCH(QSize, screen);
    QFETCH(bool, isRoll);
    QFETCH(int, fingerDy);
    QFETCH(int, ms);
    QFETCH(bool, coasts);

    AppFixture app(screen);
    auto list = buildList(app, {.isRoll = isRoll});
    stroke(app, overList(), QPointF(0, fingerDy), ms);
    const double released = list->y();
    // The content has followed the finger one to one. In each row it is now between -50 and 0,
    // well inside the range, so no bounce can cause the movement looked for below.
    QCOMPARE(released, 100.0 + fingerDy / GlobalConstant::myScale);
    app.clock().advance(1000);
    QCOMPARE(list->y() != released, coasts);
}

// Each tick lasts 25 ms and moves the content by the distance left over a divisor, rounded up.
void TestKinetic::coastPath_data()
{
    QTest::addColumn<double>("startY");
    QTest::addColumn<int>("fingerDy");
    QTest::addColumn<QList<double>>("firstTicks");
    QTest::addColumn<double>("rest");

    // 150 units in 300 ms: divisor 10, target 500 units on, clamped to [-900, 100].
    // Upward the rounding toward +infinity stalls the steps at 0 far from the target.
    QTest::newRow("up: target -550") << 100.0 << -150 << QList<double>{-100, -137, -165} << -267.0;
    // Downward every step is at least 1: it creeps until the 80th tick.
    QTest::newRow("down: target clamped to 100, 80 ticks") << -400.0 << 150 << QList<double>{-215, -188, -167} << -22.0;
    // Near the start it gets within 10 units of the target and stops.
    QTest::newRow("down near the start: stops within 10") << -90.0 << 150 << QList<double>{64, 67, 70} << 90.0;
}

void TestKinetic::coastPath()
{
    QFETCH(double, startY);
    QFETCH(int, fingerDy);
    QFETCH(QList<double>, firstTicks);
    QFETCH(double, rest);

    AppFixture app(PHONE);
    auto list = buildList(app);
    list->content->setY(startY);
    stroke(app, overList(), QPointF(0, fingerDy), 300);
    QCOMPARE(list->y(), startY + fingerDy);
    // The steps run on frames: a frame drawn at each step's time shows where that step left the list.
    for (double expected : firstTicks) {
        app.clock().advance(25);
        app.clock().tickFrame();
        QCOMPARE(list->y(), expected);
    }
    app.clock().advance(80 * 25 - 75);
    app.clock().tickFrame();
    QCOMPARE(list->y(), rest);
    app.clock().advance(1000);
    QCOMPARE(list->y(), rest);
}

void TestKinetic::framesShowTheLastStepDue_data()
{
    QTest::addColumn<double>("startY");
    QTest::addColumn<int>("fingerDy");
    QTest::newRow("down: all 80 steps") << -400.0 << 150;
    QTest::newRow("up: the steps stall") << 100.0 << -150;
}

// Every regular frame of a coast shows the position of the last step due at
// its time (the same positions at the same times as a 25 ms timer), and the
// coast keeps no timer of its own.
void TestKinetic::framesShowTheLastStepDue()
{
    QFETCH(double, startY);
    QFETCH(int, fingerDy);
    constexpr qint64 STEP = KineticCoast::TICK_MS;

    // Where each step leaves the list, read by a frame at the step's time.
    QList<double> stepped;
    {
        AppFixture app(PHONE);
        auto list = buildList(app);
        list->content->setY(startY);
        stroke(app, overList(), QPointF(0, fingerDy), 300);
        stepped.append(list->y());
        for (int k = 1; k <= KineticCoast::TICKS; ++k) {
            app.clock().advance(STEP);
            app.clock().tickFrame();
            stepped.append(list->y());
        }
    }

    AppFixture app(PHONE);
    auto list = buildList(app);
    list->content->setY(startY);
    stroke(app, overList(), QPointF(0, fingerDy), 300);
    const qint64 releasedAt = app.clock().now();
    const int pending = app.clock().pendingCallbacks();
    QObject watcher;
    QList<QPair<qint64, double>> frames;
    // Added after the coast's own listener, it reads each frame once the coast has moved.
    const Subscription reading = app.clock().addFrameListener(&watcher, [&] {
        frames.append({app.clock().now() - releasedAt, list->y()});
    });
    app.clock().advance(KineticCoast::TICKS * STEP + 10 * FRAME);
    QCOMPARE(app.clock().pendingCallbacks(), pending);
    QVERIFY(frames.size() > KineticCoast::TICKS);
    for (const auto& [at, y] : std::as_const(frames))
        QVERIFY2(y == stepped[std::min<qint64>(KineticCoast::TICKS, at / STEP)],
                 qPrintable(QStringLiteral("frame at %1 ms shows %2").arg(at).arg(y)));
}

void TestKinetic::touchDownStopsCoast()
{
    AppFixture app(PHONE);
    auto list = buildList(app);
    stroke(app, overList(), QPointF(0, -150), 300);
    // Two ticks of the coast, which by the table of coastPath bring the content from -50 to -137.
    app.clock().advance(50);
    const double caught = list->y();
    // Makes sure the coast had really begun, so that there is something for the press to stop.
    QVERIFY(caught < -50);
    app.press(overList(-150));
    app.clock().advance(400);
    QCOMPARE(list->y(), caught);
    // The finger went down at -150 and is now at -100. The content moves by those 50 units from
    // where it was caught, not from where the first drag began.
    app.move(overList(-100));
    app.clock().advance(FRAME);
    QCOMPARE(list->y(), caught + 50);
    app.release(overList(-100));
}

void TestKinetic::disposeStopsEverything()
{
    AppFixture app(PHONE);
    auto list = buildList(app, {.horizontal = true});
    stroke(app, overList(), QPointF(0, -150), 300);
    app.clock().advance(50);
    // Called with the coast still running, so its remaining ticks must have no effect.
    list->easing->Dispose();
    const double held = list->y();
    app.clock().advance(1000);
    QCOMPARE(list->y(), held);

    // On a live list this stroke would move the content by 100 and count as a swipe to the next
    // sub-list. Neither may happen now.
    stroke(app, overList(), QPointF(-300, -100), 150);
    app.clock().advance(1000);
    QCOMPARE(list->y(), held);
    QCOMPARE(list->lefts + list->rights, 0);

    // Disposed mid-drag, the content no longer follows.
    auto other = buildList(app);
    dragAlong(app, overList(), {-40});
    // The finger is still down here. The content stays at 60, where the 40-unit drag left it,
    // although the finger goes on to -200.
    other->easing->Dispose();
    app.move(overList(-200));
    app.clock().advance(5 * FRAME);
    QCOMPARE(other->y(), 60.0);
    app.release(overList(-200));
}

void TestKinetic::sameFeelOnEveryScreen_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("ratio");

    // A phone's window is its device pixels divided by the ratio; myScale is
    // the window's width over 720.
    for (double scale : {0.5, 1.0, 1.5})
        for (int ratio : {1, 3})
            QTest::addRow("myScale %g, device-pixel ratio %d", scale, ratio) << scale << ratio;
}

void TestKinetic::sameFeelOnEveryScreen()
{
    QFETCH(double, scale);
    QFETCH(int, ratio);
    // Null when the platform offers no screen with this ratio. The row is then skipped, not
    // failed.
    QScreen* display = OffscreenScreens::withRatio(ratio);
    if (!display)
        QSKIP("no screen with this device-pixel ratio on this platform");

    // The window size is in logical pixels, so it is the same for both ratios. Only the number of
    // device pixels behind it changes.
    AppFixture app(QSize(720, 1280) * scale, display);
    QCOMPARE(app.window().devicePixelRatio(), double(ratio));
    auto list = buildList(app);
    // Used for nothing else in the list, so the first pixel of this colour in a column is the
    // marker's top edge.
    const QColor markColor(0xcc, 0x33, 0x33);
    (new Rect(GlobalConstant::MAIN_WIDTH, 40, markColor, list->content))->setY(200);
    // The marker's top edge in device pixels, read from what the window shows.
    auto markTop = [&] {
        const QImage shot = app.window().grabWindow();
        // The grabbed image is in device pixels, so the middle column is scaled by myScale and by
        // the ratio.
        const int column = int(360 * scale * ratio);
        for (int row = 0; row < shot.height(); ++row)
            if (shot.pixelColor(column, row) == markColor)
                return row;
        // No marker in the column. The comparison with the expected row then fails, as that is
        // never negative.
        return -1;
    };
    // Moves in design units, given to the window in its logical pixels.
    auto units = [&](double u) { return u * scale; };

    // The content stays under the finger, device pixel for device pixel.
    const int before = markTop();
    // The marker stands 200 units down in content that starts at 100. At scale 1.5 and ratio 3,
    // that is device row 1350.
    QCOMPARE(before, int(300 * scale * ratio));
    dragAlong(app, overList(), {int(units(-150))});
    // At scale 0.5 and ratio 3, a drag of 150 units is 75 window pixels and 225 device pixels.
    QCOMPARE(before - markTop(), int(units(150) * ratio));
    app.release(overList(units(-150)));

    // A flick of 150 units in 300 ms coasts as far on every screen.
    list->content->setY(MASK_Y);
    stroke(app, overList(), QPointF(0, units(-150)), 300);
    // Longer than the 80 ticks of 25 ms that a coast can last.
    app.clock().advance(2100);
    QCOMPARE(list->y(), -267.0);

    // The overscroll limit is a sixth of the screen, 213 units: the drag halts
    // at the first step past it.
    list->content->setY(MASK_Y);
    const QList<int> inUnits = steps(50, 400, 50) << 300 << 150;
    QList<int> path;
    // The offsets are multiples of 50 units, so they come out as whole pixels at each of the three
    // scales and nothing is lost in the conversion.
    for (int u : inUnits)
        path << int(units(u));
    dragAlong(app, overList(), path);
    // The same path and the same halt as in dragAndRelease: 350 is a position in design units and
    // so must not depend on the scale.
    QCOMPARE(list->y(), 350.0);
    app.release(overList(path.last()));
    app.clock().advance(216);
    QCOMPARE(list->y(), MASK_Y);

    // A picture strip under the list follows the finger across as exactly
    // (window pixels, which the marker showed to be the device's divided by the ratio).
    auto* stripMask = new Rect(600, 200, Qt::transparent, list->frame);
    stripMask->setPos(60, 800);
    auto* strip = new Node(list->frame);
    new Rect(1000, 200, Qt::gray, strip);
    strip->setPos(60, 800);
    // The last argument is the x at which the strip's left edge rests, here the mask's own left
    // edge.
    new EasingX(strip, stripMask, stripMask->x());
    const QPointF onStrip = strip->mapToScreen(QPointF(300, 100));
    const double stripLeft = strip->mapToScreen(QPointF()).x();
    app.press(onStrip);
    app.clock().advance(FRAME);
    // 120 units to the left keeps the strip inside its range of 400, so the full movement shows.
    app.move(onStrip + QPointF(units(-120), 0));
    app.clock().advance(FRAME);
    QCOMPARE(stripLeft - strip->mapToScreen(QPointF()).x(), units(120));
    app.release(onStrip + QPointF(units(-120), 0));

    // The toast keeps the same gap to the bottom of the screen.
    CommonInfoBall::show(QStringLiteral("已保存"));
    CommonInfoBall* toast = GlobalConstant::myComInfoBall;
    QVERIFY(toast);
    // The toast is measured in window pixels, so its gap of 10 units grows with the scale: 5, 10
    // or 15 pixels.
    QCOMPARE(GlobalConstant::myStageHeight - (toast->y() + toast->height()), units(10));
}

void TestKinetic::swipe_data()
{
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<bool>("withLeft");
    QTest::addColumn<bool>("withRight");
    QTest::addColumn<QPointF>("travel");
    QTest::addColumn<int>("ms");
    QTest::addColumn<int>("lefts");
    QTest::addColumn<int>("rights");

    // On a 720-pixel screen a swipe is 72 px or more across, at 360 px/s or more,
    // and more than twice as far across as down.
    QTest::newRow("finger right calls left") << true << true << true << QPointF(200, -30) << 150 << 1 << 0;
    QTest::newRow("finger left calls right") << true << true << true << QPointF(-200, -30) << 150 << 0 << 1;
    QTest::newRow("first sub-list: toward the right does nothing")
        << true << false << true << QPointF(200, -30) << 150 << 0 << 0;
    QTest::newRow("last sub-list: toward the left does nothing")
        << true << true << false << QPointF(-200, -30) << 150 << 0 << 0;
    QTest::newRow("horizontal off: no swipes") << false << true << true << QPointF(-200, -30) << 150 << 0 << 0;
    QTest::newRow("vertical stroke") << true << true << true << QPointF(-40, -300) << 150 << 0 << 0;
    // Exactly twice as far across as down, and the rule asks for more than twice.
    QTest::newRow("diagonal stroke") << true << true << true << QPointF(-200, -100) << 150 << 0 << 0;
    QTest::newRow("short stroke") << true << true << true << QPointF(-70, 0) << 100 << 0 << 0;
    // 200 px in 600 ms is about 333 px/s, under the 360 needed. The next row, 180 px in 500 ms, is
    // exactly 360 and counts.
    QTest::newRow("slow stroke") << true << true << true << QPointF(-200, 0) << 600 << 0 << 0;
    QTest::newRow("just fast enough") << true << true << true << QPointF(-180, 0) << 500 << 0 << 1;
}

void TestKinetic::swipe()
{
    QFETCH(bool, horizontal);
    QFETCH(bool, withLeft);
    QFETCH(bool, withRight);
    QFETCH(QPointF, travel);
    QFETCH(int, ms);
    QFETCH(int, lefts);
    QFETCH(int, rights);

    AppFixture app(PHONE);
    auto list = buildList(app, {.horizontal = horizontal, .withLeft = withLeft, .withRight = withRight});
    // The clock is not advanced after the stroke, so the y compared below is the one at the
    // release. The vertical stroke, 300 units in 150 ms, would otherwise coast on from there.
    stroke(app, overList(), travel, ms);
    QCOMPARE(list->lefts, lefts);
    QCOMPARE(list->rights, rights);
    // A swipe is an ordinary drag as well.
    QCOMPARE(list->y(), 100.0 + travel.y());
}

void TestKinetic::tapTest_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<bool>("inList");
    QTest::addColumn<bool>("timeOnly");
    QTest::addColumn<int>("ms");
    QTest::addColumn<QPointF>("travel");
    QTest::addColumn<bool>("tapped");

    QTest::newRow("still, 249 ms") << PHONE << true << false << 249 << QPointF() << true;
    QTest::newRow("still, 250 ms") << PHONE << true << false << 250 << QPointF() << false;
    QTest::newRow("19 px across") << PHONE << true << false << 100 << QPointF(19, 0) << true;
    QTest::newRow("20 px across") << PHONE << true << false << 100 << QPointF(20, 0) << false;
    QTest::newRow("19 px down, 19 across, fixed row") << PHONE << false << false << 100 << QPointF(19, 19) << true;
    QTest::newRow("20 px down, fixed row") << PHONE << false << false << 100 << QPointF(0, 20) << false;
    QTest::newRow("19 px down, carried by the list") << PHONE << true << false << 200 << QPointF(0, 19) << true;
    QTest::newRow("20 px down, carried by the list") << PHONE << true << false << 200 << QPointF(0, 20) << false;
    QTest::newRow("quick flick: 240 units in 105 ms") << PHONE << true << false << 105 << QPointF(0, -240) << false;
    QTest::newRow("myScale 1.5: quick flick of 240 units")
        << WIDE_PHONE << true << false << 105 << QPointF(0, -360) << false;
    QTest::newRow("myScale 1.5: 29 px is 19.3 units") << WIDE_PHONE << true << false << 100 << QPointF(29, 0) << true;
    QTest::newRow("myScale 1.5: 30 px is 20 units") << WIDE_PHONE << true << false << 100 << QPointF(30, 0) << false;
    QTest::newRow("time only: far, 249 ms") << PHONE << false << true << 249 << QPointF(100, 100) << true;
    QTest::newRow("time only: still, 250 ms") << PHONE << false << true << 250 << QPointF() << false;
}

void TestKinetic::tapTest()
{
    QFETCH(QSize, screen);
    QFETCH(bool, inList);
    QFETCH(bool, timeOnly);
    QFETCH(int, ms);
    QFETCH(QPointF, travel);
    QFETCH(bool, tapped);

    AppFixture app(screen);
    std::unique_ptr<ListScene> list;
    Node* holder;
    if (inList) {
        list = buildList(app);
        holder = list->content;
    } else {
        holder = addFrame(app);
        // Puts the fixed row at the height it has in a list, so the same stroke hits the same spot
        // in both cases.
        holder->setY(MASK_Y);
    }
    auto* row = new TouchArea(GlobalConstant::MAIN_WIDTH, 120, holder);
    row->setY(240);
    int taps = 0;
    // TimeOnly leaves the distance out, so even a stroke of 100 px each way counts when it is
    // short enough.
    new TapTest(
        row, [&] { ++taps; }, timeOnly ? TapTest::Rule::TimeOnly : TapTest::Rule::TimeAndMovement);

    // Mapped before the stroke, because a row in a list moves while the finger does.
    const QPointF onRow = row->mapToScreen(QPointF(360, 60));
    stroke(app, onRow, travel, ms);
    QCOMPARE(taps, tapped ? 1 : 0);
}

void TestKinetic::stripDrag_data()
{
    QTest::addColumn<double>("stripWidth");
    QTest::addColumn<QList<int>>("path");
    QTest::addColumn<double>("atRelease");
    QTest::addColumn<double>("settled");

    // Mask 600 wide at x 60; a 1000-wide strip rests between 60 and -340 and
    // follows while x < 110 and x > -390.
    QTest::newRow("not wider than the mask") << 600.0 << QList<int>{-100, -200} << 60.0 << 60.0;
    QTest::newRow("inside the range stays") << 1000.0 << QList<int>{-100, -200} << -140.0 << -140.0;
    // From 60 the strip follows to 90 and then to 120. That is not below 110, so it halts, the
    // offsets 90 and 120 are ignored, and it returns to 60.
    QTest::newRow("past the start halts, bounces") << 1000.0 << QList<int>{30, 60, 90, 120} << 120.0 << 60.0;
    // Offset 50 puts the strip exactly at 110, and it goes no further. Here the limit itself is
    // already outside, unlike in the vertical list, which still follows at its limit.
    QTest::newRow("at the limit halts") << 1000.0 << QList<int>{50, 80} << 110.0 << 60.0;
    // The strip follows to -340 at offset -400 and to -440 at -500. That is beyond -390, so it
    // halts and later returns to its end, 60 - (1000 - 600) = -340.
    QTest::newRow("past the end halts, bounces") << 1000.0 << steps(-100, -600, -100) << -440.0 << -340.0;
}

void TestKinetic::stripDrag()
{
    QFETCH(double, stripWidth);
    QFETCH(QList<int>, path);
    QFETCH(double, atRelease);
    QFETCH(double, settled);

    AppFixture app(PHONE);
    Node* frame = addFrame(app);
    auto* mask = new Rect(600, 200, Qt::transparent, frame);
    mask->setPos(60, 800);
    auto* strip = new Node(frame);
    new Rect(stripWidth, 200, Qt::gray, strip);
    strip->setPos(60, 800);
    new EasingX(strip, mask, mask->x());

    // Inside the mask, which covers x 60 to 660 and y 800 to 1000.
    const QPointF from(300, 900);
    app.press(from);
    app.clock().advance(FRAME);
    for (int dx : path) {
        app.move(from + QPointF(dx, 0));
        app.clock().advance(FRAME);
    }
    // The finger rests on the strip, which must neither bounce nor creep before the release.
    app.clock().advance(700);
    QCOMPARE(strip->x(), atRelease);
    app.release(from + QPointF(path.last(), 0));
    app.clock().advance(216);
    QCOMPARE(strip->x(), settled);
    // A strip moves only across; the drag must leave its height on the page alone.
    QCOMPARE(strip->y(), 800.0);
}

void TestKinetic::listContentClearKeepsTouchBackground()
{
    AppFixture app(PHONE);
    auto list = buildList(app, {.contentHeight = 2000, .horizontal = true});
    new Rect(720, 100, Qt::red, list->content);
    // The extra red row lies over the top of the tall one, so it adds nothing to the height.
    QCOMPARE(list->content->height(), 2000.0);
    list->content->clear();
    // The background survives clear(), and rows added later again start at child 1.
    QCOMPARE(list->content->numChildren(), 1);
    QCOMPARE(list->content->childAt(0), list->content->touchBackground());
    QCOMPARE(list->content->height(), MASK_H);
    QCOMPARE(list->content->width(), double(GlobalConstant::MAIN_WIDTH));

    // The emptied list still takes touches over its whole visible area: a
    // swipe low in the mask switches the sub-list.
    stroke(app, QPointF(600, MASK_Y + MASK_H - 10), QPointF(-300, 0), 150);
    QCOMPARE(list->rights, 1);
}

void TestKinetic::listDrawsEveryRowInTheMask_data()
{
    QTest::addColumn<ListChange>("change");

    // 30 rows of 100 under a 600-high mask: rows 0 to 5 show at first.
    QTest::newRow("as built") << ListChange([](AppFixture&, ListScene&) {});
    QTest::newRow("scrolled") << ListChange([](AppFixture& app, ListScene&) {
        dragAlong(app, overList(), {-250});
        app.release(overList(-250));
        app.clock().advance(3000);
    });
    // Child 21 is row 20. It was culled at 2000 in the first frame and must lose that mark when it
    // comes to 150.
    QTest::newRow("a row moved into view")
        << ListChange([](AppFixture&, ListScene& s) { s.content->childAt(21)->setY(150); });
    QTest::newRow("a row above grew into view") << ListChange([](AppFixture& app, ListScene& s) {
        s.content->setY(-400);
        app.window().grabWindow();
        // The mask now shows content 500 to 1100, so row 0 was culled in the frame just drawn.
        // Grown to 700, it reaches into view without having changed its position.
        static_cast<Rect*>(s.content->childAt(1))->setSize(720, 700);
    });
    QTest::newRow("cleared and built again") << ListChange([](AppFixture& app, ListScene& s) {
        s.content->setY(-1000);
        app.window().grabWindow();
        s.content->clear();
        // The new rows are 60 apart, not 100, and the list is back at its start. Nothing worked
        // out for the old rows or the old scroll position may be applied to them.
        addRows(s.content, 30, 60);
        s.content->setY(MASK_Y);
    });
    // Only the mask changes here, so what is shown has to follow the mask's position as well as
    // the content's.
    QTest::newRow("the mask moved") << ListChange([](AppFixture&, ListScene& s) { s.mask->setY(500); });
}

void TestKinetic::listDrawsEveryRowInTheMask()
{
    QFETCH(ListChange, change);

    AppFixture app(PHONE);
    auto list = buildList(app, {.contentHeight = MASK_H});
    addRows(list->content, 30, 100);
    // Draws once before the change, so that the list has culled its rows for the old state and has
    // something to correct.
    app.window().grabWindow();
    change(app, *list);
    checkShownRows(*list, app.window().grabWindow());
}

void TestKinetic::lazyRowsBuildWhenTheyComeNear_data()
{
    QTest::addColumn<ListChange>("change");
    QTest::addColumn<QList<int>>("built");

    // The mask shows content 0 to 600 at first; rows within half a mask
    // height of it (down to 900) are built by the first frame and its idle time.
    QTest::newRow("as shown first") << ListChange([](AppFixture&, ListScene&) {}) << span(0, 8);
    // The mask shows 250 to 850, and half its height more reaches to 1150, which is inside row 11.
    QTest::newRow("dragged 250 up") << ListChange([](AppFixture& app, ListScene&) {
        dragAlong(app, overList(), {-250});
        app.release(overList(-250));
    }) << span(0, 11);
    // The coast ends at y -267, so the mask shows 367 to 967 and the rows are built down to 1267,
    // inside row 12.
    QTest::newRow("flicked: coasts to 367") << ListChange([](AppFixture& app, ListScene&) {
        stroke(app, overList(), QPointF(0, -150), 300);
        app.clock().advance(2100);
    }) << span(0, 12);
    // At y -5000 the mask shows 5100 to 5700, and the rows between 4800 and 6000 are built: 48 to
    // 59. Those between 8 and 48 were jumped over and stay unbuilt.
    QTest::newRow("put far down: the rows there, the first ones kept")
        << ListChange([](AppFixture&, ListScene& s) { s.content->setY(-5000); }) << span(0, 8) + span(48, 59);
    // The margin grows with the mask: half of 1000 below its edge at 1000 makes 1500, the end of
    // row 14.
    QTest::newRow("the mask grew") << ListChange([](AppFixture&, ListScene& s) { s.mask->setSize(720, 1000); })
                                   << span(0, 14);
    // Child 151 is row 150. Nearness goes by where a row lies, not by its index, so its old
    // neighbours stay unbuilt.
    QTest::newRow("a far row moved into view")
        << ListChange([](AppFixture&, ListScene& s) { s.content->childAt(1 + 150)->setY(350); })
        << span(0, 8) + QList<int>{150};
}

void TestKinetic::lazyRowsBuildWhenTheyComeNear()
{
    QFETCH(ListChange, change);
    QFETCH(QList<int>, built);

    AppFixture app(PHONE);
    auto list = buildList(app, {.contentHeight = MASK_H});
    const BuildLog log = addLazyRows(list->content);
    // Adding the rows builds none of them; that waits until the list is first shown.
    QVERIFY(log->isEmpty());
    showFrame(app);
    change(app, *list);
    // The rows in the mask are built before the frame shows them, the rest near it after.
    checkShownRows(*list, showFrame(app));
    QCOMPARE(sorted(*log), built);
}

void TestKinetic::lazyRowsKeepPositionsAndRange()
{
    AppFixture app(PHONE);
    auto list = buildList(app, {.contentHeight = MASK_H});
    const BuildLog log = addLazyRows(list->content);
    // Read before any row is built: 200 rows of 100 already give 20000.
    const double height = list->content->height();
    QCOMPARE(height, LAZY_ROWS * 100.0);
    // Each row's place is taken relative to the content, so scrolling cancels out and the lists
    // from before and after can be compared directly.
    auto extents = [&] {
        QList<QRectF> out;
        for (Node* row : list->content->children())
            out.append(QRectF(row->mapToScreen(QPointF()) - list->content->mapToScreen(QPointF()),
                              QSizeF(row->width(), row->height())));
        return out;
    };
    const QList<QRectF> before = extents();

    // Scrolled to the end through every row: all build, nothing moves.
    const double end = MASK_Y - (height - MASK_H);
    // Each step is half a mask, so no row is jumped over. The last y is -19100, 200 short of the
    // end at -19300, but the rows down to 20000 lie within the half-mask margin there.
    for (double y = MASK_Y; y >= end; y -= 300) {
        list->content->setY(y);
        showFrame(app);
    }
    // The log has exactly one entry for each row, so none was built again when it was shown a
    // second time.
    QCOMPARE(log->size(), LAZY_ROWS);
    QCOMPARE(list->content->height(), height);
    QCOMPARE(extents(), before);

    // The drag past the end bounces back to the same end.
    list->content->setY(end + 50);
    // From 50 before the end the drag goes 200 further and so stops 150 past it, inside the limit
    // of 213.
    dragAlong(app, overList(), steps(-50, -200, -50));
    app.release(overList(-200));
    app.clock().advance(216);
    QCOMPARE(list->y(), end);
}

void TestKinetic::removedListBuildsNothingMore_data()
{
    QTest::addColumn<ListChange>("remove");
    QTest::addColumn<QList<int>>("built");

    // The list is then moved to show content 2600 to 3200 (rows 23 to 34 near it).
    QTest::newRow("list removed") << ListChange([](AppFixture&, ListScene& s) { s.content->removeFromParent(); })
                                  << span(0, 8);
    QTest::newRow("its window removed") << ListChange([](AppFixture&, ListScene& s) { s.frame->removeFromParent(); })
                                        << span(0, 8);
    QTest::newRow("rows cleared") << ListChange([](AppFixture&, ListScene& s) { s.content->clear(); }) << span(0, 8);
    // Child 31 is row 30, which is not yet built at this point. Its neighbours still are when the
    // list gets there, so the row leaves a gap between 29 and 31.
    QTest::newRow("one row removed") << ListChange([](AppFixture&, ListScene& s) {
        s.content->childAt(1 + 30)->removeFromParent();
    }) << span(0, 8) + span(23, 29) + span(31, 34);
}

void TestKinetic::removedListBuildsNothingMore()
{
    QFETCH(ListChange, remove);
    QFETCH(QList<int>, built);

    AppFixture app(PHONE);
    auto list = buildList(app, {.contentHeight = MASK_H});
    const BuildLog log = addLazyRows(list->content);
    // Becomes null by itself if the removal destroys the node, which the plain pointer in the
    // scene would not.
    QPointer<ListContent> content = list->content;
    showFrame(app);
    remove(app, *list);
    if (content)
        content->setY(-2500);
    showFrame(app);
    // Time, another frame and its idle work give anything still pending for the removed rows the
    // chance to run and show up in the log.
    app.clock().advance(100);
    showFrame(app);
    QCOMPARE(sorted(*log), built);
}

void TestKinetic::pinchByTwoFingers()
{
    AppFixture app(PHONE);
    auto* viewer = new Rect(720, 800, Qt::black, app.stage());
    viewer->setY(200);
    auto* pinch = new PinchRecognizer(viewer);
    QList<double> factors;
    QList<QPointF> centres;
    int ends = 0;
    pinch->onPinch = [&](double f, QPointF c) {
        factors << f;
        centres << c;
    };
    pinch->onPinchEnd = [&] { ++ends; };

    // createTouchDevice leaves the device to the caller, so it is held here until the last touch
    // event has been sent.
    const std::unique_ptr<QPointingDevice> touch(QTest::createTouchDevice());
    // Each touchEvent statement sends its points as one event when the temporary goes away at its
    // end, so both fingers move together.
    QTest::touchEvent(&app.window(), touch.get()).press(0, QPoint(200, 600)).press(1, QPoint(400, 600));
    QTest::touchEvent(&app.window(), touch.get()).move(0, QPoint(200, 600)).move(1, QPoint(600, 600));
    QTest::touchEvent(&app.window(), touch.get()).move(0, QPoint(300, 600)).move(1, QPoint(500, 600));
    QTest::touchEvent(&app.window(), touch.get()).release(0, QPoint(300, 600)).release(1, QPoint(500, 600));
    // The distance goes from 200 to 400 and back to 200. Each factor compares with the previous
    // event: measured from the start, the second would be 1.0, not 0.5.
    QCOMPARE(factors, (QList<double>{2.0, 0.5}));
    // The midpoint of 200 and 600, in screen coordinates: within the viewer, whose top is at 200,
    // its y would be 400.
    QCOMPARE(centres.value(0), QPointF(400, 600));
    QCOMPARE(ends, 1);

    // Two fingers that come down outside the node do not pinch it.
    QTest::touchEvent(&app.window(), touch.get()).press(0, QPoint(200, 100)).press(1, QPoint(400, 100));
    // At y 100 both fingers are above the viewer, so neither counter may change although their
    // distance doubles.
    QTest::touchEvent(&app.window(), touch.get()).move(0, QPoint(200, 100)).move(1, QPoint(600, 100));
    QTest::touchEvent(&app.window(), touch.get()).release(0, QPoint(200, 100)).release(1, QPoint(600, 100));
    QCOMPARE(factors.size(), 2);
    QCOMPARE(ends, 1);
}

void TestKinetic::pinchByCtrlWheel()
{
    AppFixture app(PHONE);
    auto* viewer = new Rect(720, 800, Qt::black, app.stage());
    viewer->setY(200);
    auto* pinch = new PinchRecognizer(viewer);
    QList<double> factors;
    QPointF centre;
    int ends = 0;
    pinch->onPinch = [&](double f, QPointF c) {
        factors << f;
        centre = c;
    };
    pinch->onPinchEnd = [&] { ++ends; };

    auto wheel = [&](QPointF at, int angle, Qt::KeyboardModifiers mods) {
        // The pixel delta stays empty and only the angle is given, as from a plain mouse wheel,
        // where 120 is one notch.
        QWheelEvent event(at, app.window().mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, mods,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&app.window(), &event);
    };
    wheel(QPointF(300, 500), 120, Qt::ControlModifier);
    wheel(QPointF(300, 500), -240, Qt::ControlModifier);
    // Without Ctrl the wheel does not zoom, and the next call, at y 100, is above the viewer. Both
    // must leave the two factors as they are.
    wheel(QPointF(300, 500), 120, Qt::NoModifier);
    wheel(QPointF(300, 100), 120, Qt::ControlModifier);
    QCOMPARE(factors.size(), 2);
    QCOMPARE(factors[0], PinchRecognizer::WHEEL_STEP);
    // Two notches in one event count as two steps, and turning the other way divides instead of
    // multiplying.
    QCOMPARE(factors[1], 1.0 / (PinchRecognizer::WHEEL_STEP * PinchRecognizer::WHEEL_STEP));
    QCOMPARE(centre, QPointF(300, 500));
    // A wheel has no fingers to lift, so each turn that zooms is a whole pinch with its own end.
    QCOMPARE(ends, 2);
}

QTEST_MAIN(TestKinetic)
#include "tst_kinetic.moc"
