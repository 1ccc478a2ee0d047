/*
 * Clicks through the new-page menu and the windows opened from it, checking position, alpha,
 * stacking order, touch handling and release at chosen moments of each transition. Each test
 * starts on a fresh fixture with a topmost layer, and the menu, its mask, its background and the
 * opened windows are all children of that layer. Time moves only when a test advances the manual
 * clock, so a check right after a click sees the start of a transition and one after EASED sees
 * its end. Data-driven tests repeat one scenario for the back key and for a button, or for several
 * windows.
 */
#include "AppFixture.h"

#include "display/Label.h"
#include "display/Rect.h"
#include "display/TextEntry.h"
#include "display/TouchArea.h"
#include "main/BackKeyRules.h"
#include "static/DatePickerWin.h"
#include "static/EasingAction.h"
#include "static/GlobalConstant.h"
#include "static/TimePicker.h"
#include "static/theme/Theme.h"
#include "static/widgets/CaptionBand.h"
#include "win/HeaderWin.h"
#include "win/content/Pages.h"
#include "win/header/NewPageBackground.h"
#include "win/header/NewPageWin.h"
#include "win/header/newPage/IncreaseTimeWin.h"
#include "win/header/newPage/NewPageEntryWin.h"
#include "win/secondWin/schedule/ScheduleForm.h"
#include "win/topmostWin/TopmostMc.h"

#include <QQuickItem>
#include <QtTest>

namespace {
constexpr qint64 FRAME = ManualScheduler::FRAME_MS;
constexpr qint64 EASED = NewPageWin::EASING_MS + FRAME; // a 0.2 s tween has surely ended

QPointF centreOf(const Node* node)
{
    // Mapped at the time of the call, so a click aimed with it follows a node that has moved since
    // the last one.
    return node->mapToScreen(node->localBounds().center());
}

// Counts direct children only; a window that is closing still counts until it leaves the layer.
int windowsIn(const Node* layer)
{
    int n = 0;
    for (const Node* child : layer->children())
        n += qobject_cast<const IncreaseTimeWin*>(child) != nullptr;
    return n;
}
} // namespace

class TestNewPageMenu : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // The fixture has to exist before the layer is made; tests then reach the layer through
        // GlobalConstant::myTopmostMc.
        m_f = std::make_unique<AppFixture>(QSize(720, 1280));
        new TopmostMc();
    }

    void cleanup()
    {
        // This action is static and would outlive the fixture, so it is emptied before the fixture
        // goes and cannot carry over into the next test.
        HeaderWin::addBnAction = {};
        m_f.reset();
    }

    void headerButtonOpensOneMenuFadingIn()
    {
        Pages::registerAll();
        auto* header = new HeaderWin();
        // Index 0 puts the header beneath whatever the stage already holds, so the menu's
        // background can cover its button later.
        GlobalConstant::myStage->addChildAt(header, 0);
        m_f->click(centreOf(header->addBn));
        auto* menu = qobject_cast<NewPageWin*>(GlobalConstant::myNewPageWin.data());
        QVERIFY(menu);
        // No time has passed since the click: the menu already stands centred (360 and 640 are
        // half of 720 by 1280) but is still fully transparent.
        QCOMPARE(menu->alpha(), 0.0);
        QCOMPARE(menu->x(), 360 - menu->width() / 2);
        QCOMPARE(menu->y(), 640 - menu->height() / 2);
        NewPageBackground* bg = menu->myNewPageBg;
        QVERIFY(bg);
        QCOMPARE(bg->alpha(), 0.0);

        m_f->clock().advance(EASED);
        QCOMPARE(menu->alpha(), 1.0);
        QCOMPARE(bg->alpha(), 1.0);
        // The mask lies under the menu, as wide as the design and as high as the screen.
        Node* top = GlobalConstant::myTopmostMc;
        QCOMPARE(menu->myMask->rectWidth(), 720.0);
        QCOMPARE(menu->myMask->rectHeight(), 1280.0);
        // A later child is drawn above an earlier one, so the order from the bottom up must be
        // background, mask, menu.
        QVERIFY(top->children().indexOf(menu->myMask) < top->children().indexOf(menu));
        QVERIFY(top->children().indexOf(bg) < top->children().indexOf(menu->myMask));

        // The header's button behind the background cannot open a second menu,
        // and asking again while one is open does nothing either.
        m_f->click(centreOf(header->addBn));
        // Calling the action directly skips the hit test, so it checks the refusal of a second
        // menu even where the background would swallow the click.
        HeaderWin::addBnAction();
        int menus = 0;
        for (const Node* child : top->children())
            menus += qobject_cast<const NewPageWin*>(child) != nullptr;
        QCOMPARE(menus, 1);
    }

    // Every entry has its window: none is dimmed, each takes taps.
    void everyEntryIsLive()
    {
        NewPageWin* menu = openMenu();
        m_f->saveScreenshot(QStringLiteral("menu.png"));
        for (TouchArea* entry :
             {menu->addBlogBn, menu->addSoundBn, menu->addVideoBn, menu->addTimeBn, menu->addWordBn}) {
            QVERIFY(menu->isOffered(entry));
            QVERIFY(entry->isActive());
            QCOMPARE(entry->alpha(), 1.0);
        }
    }

    void entryMakesWayForItsWindow()
    {
        NewPageWin* menu = openMenu();
        m_f->click(centreOf(menu->addTimeBn));
        // The window exists as soon as the click is handled, before the clock moves.
        auto* win = qobject_cast<IncreaseTimeWin*>(menu->timeWin.data());
        QVERIFY(win);
        QCOMPARE(menu->openWindow(), win);
        Node* top = GlobalConstant::myTopmostMc;
        QVERIFY(top->children().indexOf(win) > top->children().indexOf(menu));
        // The scroller put it at the mask's origin, under the mask's clip.
        QCOMPARE(win->y(), 0.0);
        QCOMPARE(win->mask(), menu->myMask.data());
        QVERIFY(menu->myEasingAction);

        m_f->clock().advance(EASED);
        // The menu slides one design width to the left and fades while the window takes the
        // centre. It is only hidden: the global pointer still names it, so it can come back.
        QCOMPARE(menu->x(), -720.0);
        QCOMPARE(menu->alpha(), 0.0);
        QCOMPARE(win->x(), 360 - win->width() / 2);
        QCOMPARE(GlobalConstant::myNewPageWin.data(), menu);
        m_f->saveScreenshot(QStringLiteral("slot-add.png"));

        // Its pickers open over it in the same layer.
        win->form()->dayTxt->setText(QStringLiteral("2026-12-28"));
        win->form()->beginTimeTxt->setText(QStringLiteral("9:5"));
        m_f->click(centreOf(win->form()->mSelectDate));
        QCOMPARE(GlobalConstant::myDatePickerWin->parentNode(), top);
        m_f->saveScreenshot(QStringLiteral("date-picker.png"));
        // Dismisses the date picker before the next button is pressed; the window under it must
        // survive, since its form is used again right away.
        BackKeyRules::apply();
        m_f->click(centreOf(win->form()->mSelectTime));
        QCOMPARE(GlobalConstant::myTimePickerWin->parentNode(), top);
        m_f->clock().advance(EASED);
        m_f->saveScreenshot(QStringLiteral("time-picker.png"));
    }

    void doubleTapOpensOneWindow()
    {
        NewPageWin* menu = openMenu();
        // Taken once, because the entry moves away with the menu. The second click comes with no
        // time passed and the third one frame into the transition, all at the same screen point.
        const QPointF at = centreOf(menu->addTimeBn);
        m_f->click(at);
        m_f->click(at);
        m_f->clock().advance(FRAME);
        m_f->click(at);
        m_f->clock().advance(EASED);
        QCOMPARE(windowsIn(GlobalConstant::myTopmostMc), 1);
    }

    void windowClosingBringsTheMenuBack_data()
    {
        QTest::addColumn<bool>("byBackKey");
        QTest::newRow("its cancel button") << false;
        QTest::newRow("the back key") << true;
    }

    void windowClosingBringsTheMenuBack()
    {
        QFETCH(bool, byBackKey);
        NewPageWin* menu = openMenu();
        m_f->click(centreOf(menu->addTimeBn));
        m_f->clock().advance(EASED);
        // A QPointer, because the window may be deleted while the clock runs; the later check
        // accepts either a deleted or a released window.
        QPointer<IncreaseTimeWin> win = qobject_cast<IncreaseTimeWin*>(menu->timeWin.data());

        if (byBackKey)
            BackKeyRules::apply();
        else
            m_f->click(centreOf(win->form()->cancellBn));
        // The member no longer names a closing window; a second close does nothing more.
        QVERIFY(menu->timeWin.isNull());
        win->clearWin();
        m_f->clock().advance(EASED);
        QVERIFY(!win || win->isReleased());
        QCOMPARE(menu->x(), 360 - menu->width() / 2);
        QCOMPARE(menu->alpha(), 1.0);
        QVERIFY(menu->addTimeBn->isActive());

        // The next press closes the menu itself.
        BackKeyRules::apply();
        // The global pointer is cleared at once, while the object lives on until its closing tween
        // has ended.
        QVERIFY(GlobalConstant::myNewPageWin.isNull());
        m_f->clock().advance(EASED);
        QVERIFY(menu->isReleased());
        // Carries out the pending deletions, so the raw menu pointer must not be used after this.
        // The empty layer shows that the mask and the background went too.
        AppFixture::flushDeletes();
        QCOMPARE(GlobalConstant::myTopmostMc->numChildren(), 0);
    }

    // The caption of each window with a form over the dimmed screen stands on a band of its own,
    // one look for all: nothing of the window lies on the band, and the band is on the screen.
    void captionsStandOnTheirBand_data()
    {
        // The number is an index into the FormWindows array of the test body, so the rows and that
        // array must keep the same order.
        QTest::addColumn<int>("window"); // in FormWindows
        QTest::addColumn<QString>("caption");
        QTest::newRow("slot") << 0 << QStringLiteral("添加视频预约时段");
        QTest::newRow("word") << 1 << QStringLiteral("添加词库");
        QTest::newRow("blog") << 2 << QStringLiteral("写博客文章");
        QTest::newRow("video") << 3 << QStringLiteral("发布视频");
    }
    void captionsStandOnTheirBand()
    {
        // Pairs a menu entry with the member that holds its window, as pointers to members, so
        // they can be listed before a menu exists and applied to it with ->*.
        struct Opened {
            TouchArea* NewPageWin::*entry;
            QPointer<NewPageEntryWin> NewPageWin::*member;
        };
        static const Opened FormWindows[] = {{&NewPageWin::addTimeBn, &NewPageWin::timeWin},
                                             {&NewPageWin::addWordBn, &NewPageWin::wordWin},
                                             {&NewPageWin::addBlogBn, &NewPageWin::blogWin},
                                             {&NewPageWin::addVideoBn, &NewPageWin::videoWin}};
        QFETCH(int, window);
        QFETCH(QString, caption);
        const auto [entry, member] = FormWindows[window];
        NewPageWin* menu = openMenu();
        m_f->click(centreOf(menu->*entry));
        m_f->clock().advance(EASED);
        NewPageEntryWin* win = (menu->*member).data();
        QVERIFY(win);
        CaptionBand* band = win->mCaption;
        QVERIFY(band);
        QCOMPARE(band->caption->text(), caption);
        QCOMPARE(band->rectHeight(), CaptionBand::HEIGHT);
        QCOMPARE(band->item()->property("color").value<QColor>(), Theme::Brand);
        const auto onScreen = [](const Node* node) {
            return QRectF(node->mapToScreen(node->localBounds().topLeft()),
                          node->mapToScreen(node->localBounds().bottomRight()));
        };
        const QRectF bandRect = onScreen(band);
        QVERIFY2(bandRect.top() >= 0, "the band is on the screen");
        QVERIFY(bandRect.contains(onScreen(band->caption)));
        for (Node* child : win->children()) {
            if (child == band || !child->isVisible())
                continue;
            // Edges may touch or overlap by a fraction of a pixel: a child starting 0.5 above the
            // band's lower edge gives an overlap 0.5 high and passes. Separate rectangles give an
            // empty overlap.
            const QRectF overlap = onScreen(child).intersected(bandRect);
            QVERIFY2(overlap.height() < 1 || overlap.width() < 1,
                     qPrintable(QStringLiteral("%1 lies on the band").arg(child->metaObject()->className())));
        }
    }

    void closingTheMenuRisesAndFades_data()
    {
        QTest::addColumn<bool>("byBackKey");
        QTest::newRow("exitBn") << false;
        QTest::newRow("back key") << true;
    }

    void closingTheMenuRisesAndFades()
    {
        QFETCH(bool, byBackKey);
        NewPageWin* menu = openMenu();
        // The background and the mask may be deleted along with the menu, so they are watched
        // through QPointers, and the start position is saved before anything moves.
        QPointer<NewPageBackground> bg = menu->myNewPageBg.data();
        QPointer<Rect> mask = menu->myMask.data();
        const double x = menu->x();
        const double y = menu->y();
        if (byBackKey)
            BackKeyRules::apply();
        else
            m_f->click(centreOf(menu->exitBn));
        // The back key forgets the menu at once, exitBn when it is gone.
        QCOMPARE(GlobalConstant::myNewPageWin.isNull(), byBackKey);

        // Halfway through the tween the values must lie strictly between start and end, which
        // tells a real animation from a jump; only y changes, x stays.
        m_f->clock().advance(NewPageWin::EASING_MS / 2);
        QVERIFY(menu->alpha() > 0 && menu->alpha() < 1);
        QVERIFY(menu->y() > 0 && menu->y() < y);
        QVERIFY(bg->alpha() > 0 && bg->alpha() < 1);
        QCOMPARE(menu->x(), x);
        // Entries take no taps while the menu goes.
        m_f->click(centreOf(menu->addTimeBn));
        QVERIFY(menu->timeWin.isNull());

        // The rest of the tween plus one frame: with 200 ms, 100 have passed and 100 + FRAME
        // follow, EASED in total.
        m_f->clock().advance(EASED - NewPageWin::EASING_MS / 2);
        QCOMPARE(menu->alpha(), 0.0);
        QCOMPARE(menu->y(), 0.0);
        QVERIFY(menu->isReleased());
        QVERIFY(GlobalConstant::myNewPageWin.isNull());
        QVERIFY(!bg || bg->isReleased());
        QVERIFY(!mask || mask->isReleased());
        QCOMPARE(windowsIn(GlobalConstant::myTopmostMc), 0);
    }

    void backgroundTakesTouches()
    {
        int under = 0;
        // Lies under everything and fills the screen, so a touch the background lets through would
        // raise the counter. The two clicks are near opposite corners, away from the centred menu.
        auto* behind = new TouchArea(720, 1280);
        behind->onClick = [&under] { ++under; };
        GlobalConstant::myStage->addChildAt(behind, 0);
        openMenu();
        m_f->click(QPointF(20, 20));
        m_f->click(QPointF(700, 1260));
        QCOMPARE(under, 0);
    }

    void tallWindowDragsInsideTheScreen()
    {
        // A short screen: the add window is taller than it.
        m_f.reset();
        // The old fixture is reset first, since assignment alone would build the new one while the
        // old still exists. The new fixture needs its own topmost layer.
        m_f = std::make_unique<AppFixture>(QSize(720, 600));
        new TopmostMc();
        NewPageWin* menu = openMenu();
        m_f->click(centreOf(menu->addTimeBn));
        m_f->clock().advance(EASED);
        auto* win = qobject_cast<IncreaseTimeWin*>(menu->timeWin.data());
        // The part of the window that does not fit, and so the limit of the drag: a height of 900
        // would give 300, and a drag of -500 would stop at y = -300, with the lower edges of
        // window and screen together.
        const double overhang = win->height() - 600;
        QVERIFY(overhang > 0);

        drag(QPointF(60, 550), -500);
        QCOMPARE(win->y(), -overhang);
        drag(QPointF(60, 50), 500);
        QCOMPARE(win->y(), 0.0);
    }

private:
    // Returns the menu after its fade-in, ready for clicks; the pointer does not own it and is
    // null if no menu was opened.
    NewPageWin* openMenu()
    {
        NewPageWin::open();
        m_f->clock().advance(EASED);
        return qobject_cast<NewPageWin*>(GlobalConstant::myNewPageWin.data());
    }

    // Moves in ten equal steps, one per frame, so -500 becomes 50 upwards each time, like a finger
    // rather than one jump.
    void drag(QPointF from, double dy)
    {
        m_f->press(from);
        m_f->clock().advance(FRAME);
        for (int step = 1; step <= 10; ++step) {
            m_f->move(from + QPointF(0, dy * step / 10));
            m_f->clock().advance(FRAME);
        }
        // The finger rests before it lifts, so the release does not directly follow a movement;
        // the second after it lets any remaining motion end before y is read.
        m_f->clock().advance(400);
        m_f->release(from + QPointF(0, dy));
        m_f->clock().advance(1000);
    }

    std::unique_ptr<AppFixture> m_f;
};

QTEST_MAIN(TestNewPageMenu)
#include "tst_new_page_menu.moc"
