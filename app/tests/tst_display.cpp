/*
 * Checks the display tree in a real 720 by 1280 window: node bounds and transforms, tweens and
 * their handles, mouse and touch input, label fonts and masks. One window, one stage and one
 * manual clock serve the whole run; initTestCase installs the clock before it makes the stage, and
 * tweens move on as a test calls m_clock.advance. Since the stage is shared, tests remove the
 * nodes they added to it. Removal is signalled at once, but the deletion comes later through
 * posted events, which a test flushes itself when it needs the object gone.
 */
#include "display/AfterFrame.h"
#include "display/Label.h"
#include "display/Node.h"
#include "display/QuickPrimitives.h"
#include "display/Rect.h"
#include "display/Stage.h"
#include "display/TouchArea.h"
#include "static/GlobalConstant.h"
#include "time/ManualScheduler.h"
#include "time/Tween.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QRawFont>
#include <QTextLayout>
#include <QtTest>

#include <memory>

#include "BuildSettings.h"

namespace {

// The fonts the glyphs of a label's text are drawn from, with their styles, in
// alphabetical order.
QStringList facesOf(Label& label)
{
    // The font is read from the Quick item itself, so the text is laid out with the font the item
    // was given.
    QTextLayout layout(label.text(), label.item()->property("font").value<QFont>());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList faces;
    // A glyph run has one font, so a text that needs a fallback font comes as several runs. The
    // contains check lists a face once even if the text switches back to it, as in own, system,
    // own.
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QString face = run.rawFont().familyName() + QLatin1Char(' ') + run.rawFont().styleName();
        if (!faces.contains(face))
            faces << face;
    }
    faces.sort();
    return faces;
}

// What a test does with the handle of a running tween.
enum class TweenUse { Keep, Drop, Stop, Move, Replace, Forget };

} // namespace

Q_DECLARE_METATYPE(TweenUse)

class TestDisplay : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_clockInstalled = Scheduler::slot.install(&m_clock);
        m_window.resize(720, 1280);
        m_window.show();
        m_stage = new Stage(&m_window);
    }
    void cleanupTestCase()
    {
        // The order matters: the stage goes first, then the objects still waiting for their
        // deferred delete, and releaseEngine comes last, after those are gone.
        delete m_stage;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QuickPrimitives::releaseEngine();
    }

    // What the start holds back from the first frame runs once the window has drawn, and
    // not after its lifetime.
    void afterFrameWaitsForTheWindowsFrame()
    {
        QObject context;
        bool first = false;
        bool next = false;
        AfterFrame::first(&context, [&] { first = true; });
        QTRY_VERIFY(first);
        AfterFrame::next(&context, [&] { next = true; });
        QVERIFY(!next);
        QTRY_VERIFY(next);
        bool late = false;
        {
            // This object is destroyed before control returns to the event loop, which has to
            // cancel the callback bound to it.
            QObject gone;
            AfterFrame::next(&gone, [&] { late = true; });
        }
        bool drawn = false;
        // Marks that a frame has passed: this callback is requested after the one for the
        // destroyed object, so once it has run, late would have been set too if that one were
        // still alive.
        AfterFrame::next(&context, [&] { drawn = true; });
        QTRY_VERIFY(drawn);
        QVERIFY(!late);
    }

    void removalReleasesNodeThenChildren()
    {
        auto* parent = new Node(m_stage);
        auto* child = new Node(parent);
        QStringList order;
        connect(parent, &Node::removed, this, [&] { order << "parent"; });
        connect(child, &Node::removed, this, [&] { order << "child"; });
        QPointer<Node> guard(child);
        m_stage->removeChild(parent);
        // Both signals have come by the time removeChild returns, the parent's before its child's;
        // the deletion is left to the posted events flushed next.
        QCOMPARE(order, (QStringList{"parent", "child"}));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(guard.isNull());
    }

    void boundsFollowVisibleChildrenAndScale()
    {
        auto* box = new Node(m_stage);
        new Rect(100, 50, Qt::red, box);
        auto* far = new Rect(10, 10, Qt::red, box);
        far->setPos(190, 140);
        // The far corner of the second rect sets the size: 190 + 10 = 200 and 140 + 10 = 150.
        QCOMPARE(box->width(), 200.0);
        QCOMPARE(box->height(), 150.0);
        far->setVisible(false);
        // A hidden child no longer counts, which leaves the first rect's 100 by 50. The scale then
        // multiplies that: 100 * 1.5 = 150.
        QCOMPARE(box->height(), 50.0);
        box->setScale(1.5);
        QCOMPARE(box->width(), 150.0);
        m_stage->removeChild(box);
    }

    void scaledAndTurnedNodesPivotOnTheirTopLeft_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("degrees");
        QTest::addColumn<QPointF>("local");
        QTest::addColumn<QPointF>("inParent");
        QTest::newRow("scaled: the corner stays") << 2.0 << 0.0 << QPointF(0, 0) << QPointF(100, 50);
        QTest::newRow("scaled") << 2.0 << 0.0 << QPointF(100, 50) << QPointF(300, 150);
        // A quarter turn sends local (100, 0) to (0, 100), and the position adds (100, 50). Turned
        // about the centre of the 100 by 50 box, the same point would land on (175, 125).
        QTest::newRow("turned") << 1.0 << 90.0 << QPointF(100, 0) << QPointF(100, 150);
        QTest::newRow("scaled and turned") << 2.0 << 90.0 << QPointF(50, 0) << QPointF(100, 150);
    }

    void scaledAndTurnedNodesPivotOnTheirTopLeft()
    {
        QFETCH(double, scale);
        QFETCH(double, degrees);
        QFETCH(QPointF, local);
        QFETCH(QPointF, inParent);
        // A box with a size of its own: about its centre it would turn elsewhere.
        auto* box = new Rect(100, 50, Qt::red, m_stage);
        box->setPos(100, 50);
        box->setScale(scale);
        box->setRotation(degrees);
        const QPointF mapped = box->item()->mapToItem(box->item()->parentItem(), local);
        QVERIFY2(qAbs(mapped.x() - inParent.x()) < 1e-6 && qAbs(mapped.y() - inParent.y()) < 1e-6,
                 qPrintable(QStringLiteral("(%1, %2)").arg(mapped.x()).arg(mapped.y())));
        m_stage->removeChild(box);
    }

    void tweenReachesTargetOnTheCurveAndCompletes()
    {
        auto* n = new Node(m_stage);
        bool done = false;
        Tween::to(n, {{Prop::X, 100}}, 200, Ease::CubicIn, n->lifetime(), [&] { done = true; });
        // 96 of 200 ms is 0.48 of the time, and 0.48 cubed is about 0.11, so x is near 11 where a
        // linear tween would be at 48.
        m_clock.advance(96);
        // cubic ease-in at ~half time is well below half way
        QVERIFY(n->x() > 0 && n->x() < 20);
        QVERIFY(!done);
        // Now at 216 ms, past the end: x must stop at exactly 100 and not run beyond it.
        m_clock.advance(120);
        QCOMPARE(n->x(), 100.0);
        QVERIFY(done);
        m_stage->removeChild(n);
    }

    void newTweenTakesOverProperty()
    {
        auto* n = new Node(m_stage);
        bool firstDone = false;
        Tween::to(n, {{Prop::X, 100}}, 200, Ease::Linear, n->lifetime(), [&] { firstDone = true; });
        m_clock.advance(50);
        // At 50 of 200 ms the first tween has brought x to about 25. This one takes x over from
        // there, and the first ends without its completion, although the clock then runs well past
        // its 200 ms.
        Tween::to(n, {{Prop::X, -50}}, 100, Ease::Linear);
        m_clock.advance(300);
        QCOMPARE(n->x(), -50.0);
        QVERIFY(!firstDone);
        m_stage->removeChild(n);
    }

    void tweenHandleOwnsItsTween_data()
    {
        QTest::addColumn<TweenUse>("use");
        QTest::addColumn<bool>("runsOn"); // to its target and its completion, else stopped half way
        QTest::newRow("kept to the end") << TweenUse::Keep << true;
        QTest::newRow("dropped") << TweenUse::Drop << false;
        QTest::newRow("stopped") << TweenUse::Stop << false;
        QTest::newRow("moved into another handle") << TweenUse::Move << true;
        QTest::newRow("given another tween") << TweenUse::Replace << false;
        QTest::newRow("fire and forget") << TweenUse::Forget << true;
    }
    void tweenHandleOwnsItsTween()
    {
        QFETCH(TweenUse, use);
        QFETCH(bool, runsOn);
        auto* n = new Node(m_stage);
        auto* other = new Node(m_stage);
        int completions = 0;
        const auto done = [&completions] { ++completions; };
        // Lives outside the block, so a tween moved into it survives the end of the inner handle.
        TweenHandle kept;
        {
            TweenHandle handle;
            if (use == TweenUse::Forget)
                Tween::to(n, {{Prop::X, 100}}, 320, Ease::Linear, n->lifetime(), done);
            else
                handle = Tween::start(n, {{Prop::X, 100}}, 320, Ease::Linear, n->lifetime(), done);
            m_clock.advance(160);
            QCOMPARE(handle.isRunning(), use != TweenUse::Forget);
            switch (use) {
            case TweenUse::Keep:
                kept = std::move(handle);
                break;
            case TweenUse::Stop:
                handle.stop();
                QVERIFY(!handle.isRunning());
                break;
            case TweenUse::Move: {
                TweenHandle moved(std::move(handle));
                QVERIFY(!handle.isRunning());
                kept = std::move(moved);
                break;
            }
            case TweenUse::Replace:
                kept = std::move(handle);
                // The other node's tween runs on; this node's stops where it was.
                kept = Tween::start(other, {{Prop::X, -20}}, 100, Ease::Linear);
                break;
            // Nothing to do for Drop: the handle goes out of scope at the end of the block, and
            // that stops the tween.
            case TweenUse::Drop:
            case TweenUse::Forget:
                break;
            }
        }
        // Read only after the block, when a dropped or stopped tween has come to rest. At 160 of
        // 320 ms x is near 50, and the clock has not moved since.
        const double halfWay = n->x();
        QVERIFY(halfWay > 40 && halfWay < 60);
        // 480 ms in all, past the end of both tweens, so one that is still alive has reached its
        // target.
        m_clock.advance(320);
        QCOMPARE(n->x(), runsOn ? 100.0 : halfWay);
        QCOMPARE(other->x(), use == TweenUse::Replace ? -20.0 : 0.0);
        // A tween reports its completion once if it reaches the target and not at all if it is
        // stopped.
        QCOMPARE(completions, int(runsOn));
        QVERIFY(!kept.isRunning());
        m_stage->removeChild(n);
        m_stage->removeChild(other);
    }

    void tweenHandleOfAReleasedNodeEnds()
    {
        auto* n = new Node(m_stage);
        const TweenHandle handle = Tween::start(n, {{Prop::Alpha, 0}}, 200, Ease::Linear);
        m_clock.advance(50);
        QVERIFY(handle.isRunning());
        m_stage->removeChild(n);
        // The handle is asked once after a frame and again after the posted deletes have run, so
        // its answer must not depend on the node still being there.
        m_clock.advance(ManualScheduler::FRAME_MS);
        QVERIFY(!handle.isRunning());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!handle.isRunning());
    }

    void touchAreaReportsClickInOwnCoordinates()
    {
        auto* holder = new Node(m_stage);
        holder->setPos(100, 200);
        auto* area = new TouchArea(50, 50, holder);
        QPointF pressed;
        int clicks = 0;
        area->onPress = [&](QPointF p) { pressed = p; };
        area->onClick = [&] { ++clicks; };
        // The holder stands at (100, 200), so the window point (110, 230) is (10, 30) in the area.
        QTest::mouseClick(&m_window, Qt::LeftButton, {}, QPoint(110, 230));
        QCOMPARE(pressed, QPointF(10, 30));
        QCOMPARE(clicks, 1);
        area->setActive(false);
        QTest::mouseClick(&m_window, Qt::LeftButton, {}, QPoint(110, 230));
        QCOMPARE(clicks, 1);
        m_stage->removeChild(holder);
    }

    // A swallowing background takes whatever lands on it and no control takes,
    // by mouse or by finger, after a resize too; its controls still get theirs.
    void swallowingBackgroundKeepsTapsFromWhatIsUnder_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<bool>("touch");
        QTest::addColumn<bool>("twice");
        QTest::addColumn<int>("buttonClicks");
        QTest::newRow("blank part, mouse") << QPoint(300, 640) << false << false << 0;
        QTest::newRow("blank part, finger") << QPoint(300, 640) << true << false << 0;
        QTest::newRow("blank part, double click") << QPoint(300, 640) << false << true << 0;
        // The bar first spans y 600 to 700 and then grows to 800, so 760 is covered only if the
        // swallowing follows setSize.
        QTest::newRow("grown part") << QPoint(300, 760) << false << false << 0;
        // The button covers x 100 to 160 and y 600 to 660. The second tap finds it inactive and
        // has to be caught by the bar, or it would reach the area underneath.
        QTest::newRow("button, double click") << QPoint(130, 630) << false << true << 1;
        QTest::newRow("button, two taps of a finger") << QPoint(130, 630) << true << true << 1;
    }
    void swallowingBackgroundKeepsTapsFromWhatIsUnder()
    {
        QFETCH(QPoint, at);
        QFETCH(bool, touch);
        QFETCH(bool, twice);
        QFETCH(int, buttonClicks);
        auto* under = new TouchArea(720, 1280, m_stage);
        int underPresses = 0;
        under->onPress = [&](QPointF) { ++underPresses; };
        auto* bar = new Rect(720, 100, Qt::white, m_stage);
        bar->setPos(0, 600);
        bar->swallowTouches();
        bar->setSize(720, 200);
        // The button goes inactive at its first click, as a send button does once its text is gone.
        auto* button = new TouchArea(60, 60, bar);
        button->setPos(100, 0);
        int clicks = 0;
        button->onClick = [&] {
            ++clicks;
            button->setActive(false);
        };
        const std::unique_ptr<QPointingDevice> screen(QTest::createTouchDevice());
        if (!touch)
            twice ? QTest::mouseDClick(&m_window, Qt::LeftButton, {}, at)
                  : QTest::mouseClick(&m_window, Qt::LeftButton, {}, at);
        // With touch in the loop condition, mouse rows skip the loop. Each touchEvent statement
        // sends its event when its temporary is destroyed, so press and release arrive as separate
        // events.
        for (int i = 0; touch && i < (twice ? 2 : 1); ++i) {
            QTest::touchEvent(&m_window, screen.get()).press(0, at);
            QTest::touchEvent(&m_window, screen.get()).release(0, at);
        }
        QCOMPARE(underPresses, 0);
        QCOMPARE(clicks, buttonClicks);
        // Below the bar, which ends at 800, a click does get through. This shows that underPresses
        // stayed 0 because of the bar and not because the area had stopped working.
        QTest::mouseClick(&m_window, Qt::LeftButton, {}, QPoint(300, 900));
        QCOMPARE(underPresses, 1);
        m_stage->removeChild(bar);
        m_stage->removeChild(under);
    }

    void pressHandlerSeesPressesOnChildren()
    {
        auto* list = new Node(m_stage);
        new Rect(720, 400, Qt::transparent, list);
        auto* row = new TouchArea(720, 100, list);
        int listPresses = 0, rowPresses = 0;
        list->setPressHandler([&](QPointF) { ++listPresses; });
        row->onPress = [&](QPointF) { ++rowPresses; };
        QTest::mousePress(&m_window, Qt::LeftButton, {}, QPoint(50, 50));
        QTest::mouseRelease(&m_window, Qt::LeftButton, {}, QPoint(50, 50));
        QTest::mousePress(&m_window, Qt::LeftButton, {}, QPoint(50, 300));
        QTest::mouseRelease(&m_window, Qt::LeftButton, {}, QPoint(50, 300));
        QCOMPARE(rowPresses, 1);
        // The press at y 50 counts for both the row and the list. The one at y 300 lies below the
        // row, which ends at 100, but still on the 400 high rect, so the list alone gets it.
        QCOMPARE(listPresses, 2);
        m_stage->removeChild(list);
    }

    void stageFollowsAFingerOnATouchScreen()
    {
        QList<QPointF> moves, releases;
        // Declared after the lists, as are the subscriptions, so all of these are destroyed before
        // the lists that the listeners write to.
        QObject owner;
        const Subscription moving = m_stage->addMoveListener(&owner, [&](QPointF p) { moves << p; });
        const Subscription releasing = m_stage->addReleaseListener(&owner, [&](QPointF p) { releases << p; });
        const std::unique_ptr<QPointingDevice> screen(QTest::createTouchDevice());
        QTest::touchEvent(&m_window, screen.get()).press(0, QPoint(100, 400));
        QTest::touchEvent(&m_window, screen.get()).move(0, QPoint(100, 300));
        QTest::touchEvent(&m_window, screen.get()).release(0, QPoint(100, 250));
        // Qt's test touch screen places points a pixel or two off; the travel is exact.
        QCOMPARE(moves.size(), 1);
        QCOMPARE(releases.size(), 1);
        QCOMPARE(releases.first().y() - moves.first().y(), -50.0);
        QCOMPARE(m_stage->pointer(), releases.first());
    }

    void cancelledTouchEndsLikeARelease()
    {
        int releases = 0;
        QObject owner;
        const Subscription releasing = m_stage->addReleaseListener(&owner, [&](QPointF) { ++releases; });
        const std::unique_ptr<QPointingDevice> screen(QTest::createTouchDevice());
        QTest::touchEvent(&m_window, screen.get()).press(0, QPoint(100, 400));
        QTest::touchEvent(&m_window, screen.get()).move(0, QPoint(100, 300));
        QTouchEvent cancel(QEvent::TouchCancel, screen.get());
        // No release event follows a cancelled touch, so the stage has to report one itself, and
        // only once, or a listener that follows the finger would never learn that it has gone.
        QCoreApplication::sendEvent(&m_window, &cancel);
        QCOMPARE(releases, 1);
    }

    // The app's texts come from its own font; other characters (texts from the
    // server) from the system's CJK font, in the weight asked for.
    void labelsDrawFromTheAppsOwnFont_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QStringList>("faces");
        const QString ui = QStringLiteral("Tessara UI");
        const QString system = QStringLiteral("Noto Sans CJK SC");
        QTest::newRow("app name, bold") << GlobalConstant::APP_NAME << true << QStringList{ui + " Bold"};
        QTest::newRow("version line") << QStringLiteral("Version ") + GlobalConstant::VERSION << false
                                      << QStringList{ui + " Regular"};
        QTest::newRow("caption build setting")
            << QString::fromUtf8(BuildSettings::Caption) << false << QStringList{ui + " Regular"};
        QTest::newRow("server text, rare characters")
            << QStringLiteral("龘鱻") << false << QStringList{system + " Regular"};
        // The first two characters come from the app's font and the last from the system's, and
        // both must be bold.
        QTest::newRow("server text, mixed, bold")
            << QStringLiteral("诊所龘") << true << QStringList{ui + " Bold", system + " Bold"};
    }
    void labelsDrawFromTheAppsOwnFont()
    {
        QFETCH(QString, text);
        QFETCH(bool, bold);
        QFETCH(QStringList, faces);
        faces.sort();
        Label label(text, 30);
        label.setBold(bold);
        QCOMPARE(facesOf(label), faces);
        QVERIFY(label.textWidth() > 0);
    }

    void maskClipsToSiblingRect()
    {
        auto* holder = new Node(m_stage);
        auto* mask = new Rect(100, 100, Qt::transparent, holder);
        mask->setPos(0, 50);
        auto* content = new Node(holder);
        new Rect(100, 500, Qt::blue, content);
        content->setMask(mask);
        content->setY(-20);
        // Setting a mask must not change how the node's position reads: relative to the mask it
        // would be -20 - 50 = -70.
        QCOMPARE(content->y(), -20.0);
        QCOMPARE(content->mapToScreen(QPointF(0, 0)).y(), -20.0);
        // Only the mask's rectangle (y 50 to 150) shows the content.
        const QImage shot = m_window.grabWindow();
        // The content covers y -20 to 480, so all three points lie on it, and only the mask can
        // keep those at 20 and 300 from being blue.
        QCOMPARE(shot.pixelColor(50, 100), QColor(Qt::blue));
        QVERIFY(shot.pixelColor(50, 20) != QColor(Qt::blue));
        QVERIFY(shot.pixelColor(50, 300) != QColor(Qt::blue));
        m_stage->removeChild(holder);
    }

private:
    // Declared before m_clockInstalled and so destroyed after it, which keeps the clock alive for
    // as long as it is installed.
    ManualScheduler m_clock;
    ServiceSlot<Scheduler>::Installed m_clockInstalled;
    QQuickWindow m_window;
    Stage* m_stage = nullptr;
};

QTEST_MAIN(TestDisplay)
#include "tst_display.moc"
