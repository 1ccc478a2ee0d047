/*
 * Drives the assembled main frame with a controlled clock and simulated clicks, and checks which
 * window a back press closes, how layers and header slide, how content pages are switched, and how
 * the doctor's profile is fetched. Each test builds a MainForm, which fills the window slots in
 * GlobalConstant; the tests then find the parts through those slots. The fake windows record calls
 * in place of real pages and dialogs. For the back-key table, openThing() stores a check for each
 * opened thing, and stillOpen() runs those checks in opening order, so the lists before and after
 * a press can be compared directly.
 */
#include "AppFixture.h"
#include "AppSteps.h"
#include "ScriptedHttpServer.h"

#include "display/Label.h"
#include "display/Rect.h"
#include "display/TouchArea.h"
#include "login/LoginFields.h"
#include "main/BackKeyRules.h"
#include "main/MainBackground.h"
#include "main/MainForm.h"
#include "static/CommonInfoBall.h"
#include "static/GlobalConstant.h"
#include "static/theme/Theme.h"
#include "static/widgets/OfflineBanner.h"
#include "win/BrowserWin.h"
#include "win/ConfirmWin.h"
#include "win/ContentWin.h"
#include "win/HeaderWin.h"
#include "win/content/PageWin.h"
#include "win/content/bg/CommonBg.h"
#include "win/header/NewPageMenu.h"
#include "win/secondWin/SecondLayerWin.h"
#include "win/thirdWin/ThirdLayerWin.h"
#include "win/topmostWin/TopmostMc.h"

#include <QUrlQuery>
#include <QtTest>

namespace {

// A window whose own closing is only recorded, so a rule that skipped
// Dispose() and removed it directly would show.
class TestWin : public Node {
public:
    using Node::Node;
    // Dispose() only sets this flag and leaves the node in the tree, so the flag tells a proper
    // closing from a bare removal.
    bool disposed = false;
    void Dispose() override { disposed = true; }
};

// Stands in the new-post menu's slot. Its window and its exit easing are tracked apart, because
// the back key has to close the window first and the menu only on a press without one.
class FakeMenu : public NewPageMenu {
public:
    explicit FakeMenu(Node* parent) : NewPageMenu(parent) {}
    QPointer<Node> blogWin;
    int exitEasings = 0;
    Node* openWindow() const override { return blogWin; }
    // Needs an open window: blogWin is used without a null check, so callers ask openWindow()
    // first. Clearing the pointer at once makes the next openWindow() return null even if the node
    // itself is deleted later.
    void clearOpenWindow() override
    {
        blogWin->removeFromParent();
        blogWin = nullptr;
    }
    void setExitEasing() override { ++exitEasings; }
};

// A personal centre whose further settings can be open or not, which covers both answers the
// back-key rule can get from it.
class FakePersonal : public PageWin {
public:
    using PageWin::PageWin;
    QPointer<Node> moreSettings;
    // The result tells the rule whether the press was used up. True means a page was closed and
    // nothing more may happen; false lets the press go on to the quit question.
    bool closeMoreSettings() override
    {
        if (!moreSettings)
            return false;
        moreSettings->removeFromParent();
        moreSettings = nullptr;
        return true;
    }
};

class FakeLogin : public Node, public LoginFields {
public:
    // Counts how often the native text fields were put back, which is expected after a cancelled
    // quit on the login screen and not after an accepted one.
    int restored = 0;
    void initNativeText() override { ++restored; }
    void clearNativeText() override {}
};

// A tab page that counts what the frame asks of it.
class TestPage : public PageWin {
public:
    using PageWin::PageWin;
    int doctorInfoCalls = 0;
    void setDoctorInfo() override { ++doctorInfoCalls; }
};

// Null counts as closed because a QPointer empties itself on deletion. The isReleased() check
// covers a node that has been removed but whose object still exists.
bool isOpen(const Node* win)
{
    return win && !win->isReleased();
}

} // namespace

// Qt Test runs all slots on one instance, so the members outlive a single test; init() and
// cleanup() run around every data row to give each a fresh stage.
class TestMainFrame : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // 540 pixels wide: a scale of 0.75, so the frame is 1280 design units tall.
        m_f = std::make_unique<AppFixture>(QSize(540, 960));
        // Not kept here: openThing() finds it through GlobalConstant::myTopmostMc and uses it as
        // parent for the windows above the frame.
        new TopmostMc();
    }

    // Page factories and the add action are static and may capture locals of the finished test by
    // reference, so they must be emptied before another frame is built. The stored checks hold
    // pointers to nodes and are dropped before the fixture goes.
    void cleanup()
    {
        clearPageFactories();
        HeaderWin::addBnAction = {};
        m_things.clear();
        m_order.clear();
        m_menu = nullptr;
        m_f.reset();
    }

    // The first column lists things in the order they are opened, not in order of precedence.
    // "frame" has to come before anything placed in its layers or content, and "menu" before
    // "menuWindow", because openThing() uses what the earlier entry made.
    void backKeyClosesFirstThingByRule_data()
    {
        QTest::addColumn<QStringList>("open");
        QTest::addColumn<QString>("closes"); // "quit": the quit question shows; empty: nothing happens

        QTest::newRow("browser before everything")
            << QStringList{"frame", "browser",    "datePicker", "timePicker", "dialog",      "share",
                           "menu",  "menuWindow", "third",      "second",     "moreSettings"}
            << "browser";
        QTest::newRow("date picker before time picker")
            << QStringList{"frame", "datePicker", "timePicker", "dialog", "share", "menu", "third"} << "datePicker";
        QTest::newRow("time picker before patient dialog")
            << QStringList{"frame", "timePicker", "dialog", "share", "second"} << "timePicker";
        QTest::newRow("patient dialog before share panel")
            << QStringList{"frame", "dialog", "share", "menu", "second"} << "dialog";
        QTest::newRow("share panel before new-post menu")
            << QStringList{"frame", "share", "menu", "menuWindow"} << "share";
        QTest::newRow("new-post window before its menu")
            << QStringList{"signIn", "frame", "menu", "menuWindow", "third"} << "menuWindow";
        QTest::newRow("new-post menu without window") << QStringList{"signIn", "frame", "menu", "second"} << "menu";
        // Both layers hold a window here, yet the quit question is expected: while the sign-in
        // background exists, layer windows are not considered.
        QTest::newRow("sign-in phase asks before the layers")
            << QStringList{"signIn", "frame", "third", "second"} << "quit";
        QTest::newRow("sign-in phase closes a page first") << QStringList{"signIn", "frame", "browser"} << "browser";
        QTest::newRow("third layer before second")
            << QStringList{"frame", "third", "second", "moreSettings"} << "third";
        QTest::newRow("second layer before further settings")
            << QStringList{"frame", "second", "moreSettings"} << "second";
        QTest::newRow("further settings before quitting") << QStringList{"frame", "moreSettings"} << "moreSettings";
        // Here closeMoreSettings() returns false, so the press falls through to the question and
        // the personal centre itself stays on the list.
        QTest::newRow("personal centre without settings page asks") << QStringList{"frame", "personal"} << "quit";
        QTest::newRow("main frame asks") << QStringList{"frame"} << "quit";
        // With no frame and no sign-in background there is nothing to leave, so not even the
        // question may appear.
        QTest::newRow("opening phase does nothing") << QStringList{} << "";
    }

    // Opens the row's things, presses back once and compares complete lists, so closing a second
    // thing fails the row just as closing the wrong one does. For frame, third, second and
    // moreSettings the expected result is frame, second, moreSettings.
    void backKeyClosesFirstThingByRule()
    {
        QFETCH(QStringList, open);
        QFETCH(QString, closes);
        for (const QString& thing : open)
            openThing(thing);
        // Confirms that everything really opened; otherwise a thing that never opened could pass
        // for one closed by the press.
        const QStringList before = stillOpen();
        QCOMPARE(before, open);

        BackKeyRules::apply();
        // Layer windows slide out before they are released, so the clock has to pass the whole
        // slide before they count as closed.
        m_f->clock().advance(LayerWin::CLOSE_MS + 100);

        QStringList expected = before;
        // For "quit" and for the empty string this removes nothing, as neither is ever in the
        // opened list. "quit" is then appended last, where stillOpen() also puts it.
        expected.removeOne(closes);
        if (closes == QLatin1String("quit"))
            expected << "quit";
        QCOMPARE(stillOpen(), expected);
        // A single press may at most ask; leaving the application needs an answer, which
        // quitAnswer() covers.
        QCOMPARE(m_f->app().exitCalls(), 0);
    }

    void quitAnswer_data()
    {
        QTest::addColumn<bool>("signingIn");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("exits");
        QTest::addColumn<int>("fieldsRestored");

        QTest::newRow("ok on the login screen quits") << true << true << 1 << 0;
        QTest::newRow("cancel on the login screen restores fields") << true << false << 0 << 1;
        QTest::newRow("ok after sign-in quits") << false << true << 1 << 0;
        QTest::newRow("cancel after sign-in only closes") << false << false << 0 << 0;
    }

    // Brings up the quit question with a back press and clicks one of its buttons. The login
    // fields are restored in one case only: cancelling while signing in.
    void quitAnswer()
    {
        QFETCH(bool, signingIn);
        QFETCH(bool, ok);
        QFETCH(int, exits);
        QFETCH(int, fieldsRestored);
        openThing("frame");
        FakeLogin* login = nullptr;
        if (signingIn) {
            openThing("signIn");
            login = new FakeLogin();
            // The fake goes on the stage as a node and into the login slot, through which the code
            // under test reaches its text fields.
            m_f->stage()->addChild(login);
            GlobalConstant::myLoginWin = login;
        }

        BackKeyRules::apply();
        ConfirmWin* question = GlobalConstant::myConfirmWin;
        QVERIFY(question);
        QCOMPARE(question->message(), QStringLiteral("您确定要退出Tessara诊所吗?"));
        m_f->click(ok ? question->mConfirmOK() : question->mConfirmCancel());

        QCOMPARE(m_f->app().exitCalls(), exits);
        // After sign-in there is no login object, so zero restorations are compared instead of
        // reading a null pointer.
        QCOMPARE(login ? login->restored : 0, fieldsRestored);
        // Either answer has to take the question down.
        QVERIFY(!GlobalConstant::myConfirmWin);
    }

    // A question that is already showing does not swallow the back key: the first press still
    // closes the window in the second layer. On the second press only quitting is left, and then
    // the showing question must stay the same object with its own text, neither answered nor
    // replaced by the quit question.
    void confirmShowingLetsNextRuleApply()
    {
        openThing("frame");
        openThing("second");
        ConfirmWin* question = ConfirmWin::show(QStringLiteral("确定删除吗？"));
        QVERIFY(question);

        BackKeyRules::apply();
        m_f->clock().advance(LayerWin::CLOSE_MS + 100);
        QCOMPARE(GlobalConstant::mySecondWin->numChildren(), 0);
        QCOMPARE(GlobalConstant::myConfirmWin.data(), question);

        BackKeyRules::apply();
        QCOMPARE(GlobalConstant::myConfirmWin.data(), question);
        QCOMPARE(question->message(), QStringLiteral("确定删除吗？"));
        QCOMPARE(m_f->app().exitCalls(), 0);
    }

    void backKeyClosesLowestLayerChildFirst_data()
    {
        QTest::addColumn<bool>("third");
        QTest::newRow("third layer") << true;
        QTest::newRow("second layer") << false;
    }

    // With two windows in one layer, the child added first, which lies lowest, goes on the first
    // press. The upper one must not have moved by then and goes on the second press.
    void backKeyClosesLowestLayerChildFirst()
    {
        QFETCH(bool, third);
        makeFrame();
        LayerWin* layer = third ? static_cast<LayerWin*>(GlobalConstant::myThirdWin.data())
                                : static_cast<LayerWin*>(GlobalConstant::mySecondWin.data());
        auto* first = new Rect(720, 400, Qt::white, layer);
        auto* above = new Rect(720, 400, Qt::white, layer);

        BackKeyRules::apply();
        m_f->clock().advance(LayerWin::CLOSE_MS + 100);
        QVERIFY(first->isReleased());
        QCOMPARE(above->parentNode(), layer);
        QCOMPARE(above->x(), 0.0);

        BackKeyRules::apply();
        m_f->clock().advance(LayerWin::CLOSE_MS + 100);
        QVERIFY(above->isReleased());
    }

    // The second press comes 150 ms into the slide and starts it afresh, so at 300 ms the window
    // is still in its layer. It is gone 250 ms after that second press. The waits are plain
    // numbers, so they have to be revisited if the slide's duration changes.
    void pressDuringSlideRestartsItAndRemovesOnce()
    {
        makeFrame();
        auto* win = new Rect(720, 400, Qt::white, GlobalConstant::myThirdWin);
        QSignalSpy removed(win, &Node::removed);

        BackKeyRules::apply();
        m_f->clock().advance(150);
        BackKeyRules::apply();
        m_f->clock().advance(150);
        QCOMPARE(win->parentNode(), GlobalConstant::myThirdWin.data());
        QVERIFY(win->x() < GlobalConstant::myStageWidth);
        m_f->clock().advance(100);
        QCOMPARE(removed.count(), 1);
        // Waits long enough for a leftover of the first slide to fire, which would show as a
        // second removal.
        m_f->clock().advance(500);
        QCOMPARE(removed.count(), 1);
    }

    void clearWinSlidesAndFadesThenRemoves_data()
    {
        QTest::addColumn<bool>("second");
        QTest::addColumn<double>("captionAfter");
        // Windows of the second layer share the header's back button, so closing one sends the
        // caption out to its hidden place. A third-layer window leaves it at 0.
        QTest::newRow("second layer takes the back button away") << true << HeaderWin::CAPTION_HIDDEN_X;
        QTest::newRow("third layer leaves the header alone") << false << 0.0;
    }

    void clearWinSlidesAndFadesThenRemoves()
    {
        QFETCH(bool, second);
        QFETCH(double, captionAfter);
        makeFrame();
        LayerWin* layer = second ? static_cast<LayerWin*>(GlobalConstant::mySecondWin.data())
                                 : static_cast<LayerWin*>(GlobalConstant::myThirdWin.data());
        auto* win = new Rect(720, 400, Qt::white, layer);
        HeaderWin* header = GlobalConstant::myHeaderWin;
        // Hands the window to the header directly, as no opening slide runs here, so that the
        // caption is in place and its later movement can be seen.
        header->getPopupsWin(win);
        m_f->clock().advance(HeaderWin::CAPTION_MS + 20);
        QCOMPARE(header->backTxt->x(), 0.0);

        layer->clearWin(win);
        // Halfway through, position and opacity must both lie strictly between their ends, which
        // proves a gradual change, while the caption has not started to move.
        m_f->clock().advance(LayerWin::CLOSE_MS / 2);
        QVERIFY(win->x() > 0 && win->x() < GlobalConstant::myStageWidth);
        QVERIFY(win->alpha() > 0 && win->alpha() < 1);
        QCOMPARE(header->backTxt->x(), 0.0);

        m_f->clock().advance(LayerWin::CLOSE_MS / 2 + 20);
        QVERIFY(win->isReleased());
        // The caption leaves only after the window is gone, so its own duration has to be waited
        // for separately.
        m_f->clock().advance(HeaderWin::CAPTION_MS + 20);
        QCOMPARE(header->backTxt->x(), captionAfter);
        // The window moves and not the layer, which would otherwise carry later windows off the
        // screen.
        QCOMPARE(layer->x(), 0.0);
    }

    // clearWin() must act only on its own children and accept null. The wait covers a full closing
    // slide, so a wrongly started one would show in position, opacity or parent.
    void clearWinIgnoresWindowNotInLayer()
    {
        makeFrame();
        auto* elsewhere = new Rect(720, 400, Qt::white, GlobalConstant::mySecondWin);
        GlobalConstant::myThirdWin->clearWin(elsewhere);
        GlobalConstant::myThirdWin->clearWin(nullptr);
        m_f->clock().advance(LayerWin::CLOSE_MS + 100);
        QCOMPARE(elsewhere->parentNode(), GlobalConstant::mySecondWin.data());
        QCOMPARE(elsewhere->x(), 0.0);
        QCOMPARE(elsewhere->alpha(), 1.0);
    }

    void openWinSlidesInThenShowsBackButton()
    {
        makeFrame();
        HeaderWin* header = GlobalConstant::myHeaderWin;
        QVERIFY(!header->backBn->isVisible());
        auto* win = new Rect(720, 400, Qt::white);
        GlobalConstant::mySecondWin->openWin(win);
        QCOMPARE(win->parentNode(), GlobalConstant::mySecondWin.data());
        // The window joins the layer at once but starts one stage width to the right. The cast is
        // needed because QCOMPARE wants both sides of the same type.
        QCOMPARE(win->x(), double(GlobalConstant::myStageWidth));

        m_f->clock().advance(SecondLayerWin::OPEN_MS / 2);
        QVERIFY(win->x() > 0 && win->x() < GlobalConstant::myStageWidth);
        // The header learns of the window only when the slide has ended, so until then there is
        // nothing for its back button to close.
        QVERIFY(!header->popupsWin());

        m_f->clock().advance(SecondLayerWin::OPEN_MS / 2 + 20);
        QCOMPARE(win->x(), 0.0);
        QCOMPARE(header->popupsWin(), win);
        QVERIFY(header->backBn->isVisible() && header->backBn->isActive());
        m_f->clock().advance(HeaderWin::CAPTION_MS + 20);
        QCOMPARE(header->backTxt->x(), 0.0);
    }

    void headerBackSlidesWindowOutBeforeCaptionReturns()
    {
        makeFrame();
        // A new form waits one stage width to the right, so it is brought onto the screen before a
        // button in it is clicked.
        GlobalConstant::myMainForm->setX(0);
        HeaderWin* header = GlobalConstant::myHeaderWin;
        auto* win = new Rect(720, 400, Qt::white);
        GlobalConstant::mySecondWin->openWin(win);
        // Passes both the opening slide and the caption's entry that follows it, with a margin, so
        // the click meets a settled header.
        m_f->clock().advance(SecondLayerWin::OPEN_MS + HeaderWin::CAPTION_MS + 50);

        // Both positions are taken inside the removed signal, the only moment that shows the
        // order: the window has reached the stage width while the caption is still at 0. The
        // starting value of -1 matches neither, so a signal that never came fails the test.
        double winXAtRemoval = -1;
        double captionXAtRemoval = -1;
        connect(win, &Node::removed, this, [&] {
            winXAtRemoval = win->x();
            captionXAtRemoval = header->backTxt->x();
        });
        m_f->click(header->backBn);
        m_f->clock().advance(HeaderWin::CLOSE_MS / 2);
        QCOMPARE(win->parentNode(), GlobalConstant::mySecondWin.data());
        QCOMPARE(header->backTxt->x(), 0.0);

        m_f->clock().advance(HeaderWin::CLOSE_MS / 2 + 20);
        QVERIFY(win->isReleased());
        QCOMPARE(winXAtRemoval, double(GlobalConstant::myStageWidth));
        QCOMPARE(captionXAtRemoval, 0.0);
        QVERIFY(!header->popupsWin());
        // The back button stays until the caption has slid away; only after CAPTION_MS is it
        // hidden and inactive.
        QVERIFY(header->backBn->isVisible());

        m_f->clock().advance(HeaderWin::CAPTION_MS + 20);
        QCOMPARE(header->backTxt->x(), HeaderWin::CAPTION_HIDDEN_X);
        QVERIFY(!header->backBn->isVisible());
        QVERIFY(!header->backBn->isActive());
    }

    // The action is installed before the frame is built, and one click has to run it exactly once.
    // Taking the header out of the form must then switch its add button off.
    void addBnRunsInstalledActionUntilRemoved()
    {
        int opened = 0;
        HeaderWin::addBnAction = [&] { ++opened; };
        makeFrame();
        GlobalConstant::myMainForm->setX(0);
        HeaderWin* header = GlobalConstant::myHeaderWin;
        m_f->click(header->addBn);
        QCOMPARE(opened, 1);
        GlobalConstant::myMainForm->removeChild(header);
        QVERIFY(!header->addBn->isActive());
    }

    // Valid page ids run from 0 to 4, and a new frame shows page 2. setContentPage() switches the
    // visible page but leaves title and myShowPageId alone, so its first row shows page 0 while
    // the id stays 2; initContentWin() changes all three. Ids outside the range, here 5 and -1,
    // change nothing.
    void contentPageAndTitle_data()
    {
        QTest::addColumn<bool>("withTitle"); // initContentWin rather than setContentPage
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("showPageId");
        QTest::addColumn<int>("shownPage");

        QTest::newRow("setContentPage(0) keeps the title") << false << 0 << "我的诊所" << 2 << 0;
        QTest::newRow("initContentWin(0) sets the title") << true << 0 << "专栏管理" << 0 << 0;
        QTest::newRow("initContentWin(1)") << true << 1 << "回复咨询" << 1 << 1;
        QTest::newRow("initContentWin(3)") << true << 3 << "视频预约" << 3 << 3;
        QTest::newRow("initContentWin(4)") << true << 4 << "个人中心" << 4 << 4;
        QTest::newRow("setContentPage(5) changes nothing") << false << 5 << "我的诊所" << 2 << 2;
        QTest::newRow("initContentWin(-1) changes nothing") << true << -1 << "我的诊所" << 2 << 2;
    }

    void contentPageAndTitle()
    {
        QFETCH(bool, withTitle);
        QFETCH(int, id);
        QFETCH(QString, title);
        QFETCH(int, showPageId);
        QFETCH(int, shownPage);
        makeFrame();
        ContentWin* content = GlobalConstant::myContentWin;
        if (withTitle)
            content->initContentWin(id);
        else
            content->setContentPage(id);

        QCOMPARE(GlobalConstant::myHeaderWin->titleTxt->text(), title);
        QCOMPARE(content->myShowPageId, showPageId);
        // Exactly one page may be visible. Pages are made on their first visit, so a missing one
        // counts as hidden, but the shown one has to exist.
        for (int page = 0; page < ContentWin::PAGE_COUNT; ++page) {
            if (page == shownPage)
                QVERIFY(content->page(page) && content->page(page)->isVisible());
            else if (content->page(page))
                QVERIFY(!content->page(page)->isVisible());
        }
    }

    // Visiting 0, 1 and 0 again after the start page gives the counts 1, 1, 1, 0, 0: the return to
    // page 0 shows the same object, and the child added to it, standing for list state, is still
    // there.
    void pageMadeOnFirstVisitThenOnlyHidden()
    {
        QList<int> made(ContentWin::PAGE_COUNT, 0);
        // Registered before makeFrame(), because building the frame already makes the start page.
        // The lambdas count into a local list, which cleanup() accounts for by clearing the
        // factories.
        for (int id = 0; id < ContentWin::PAGE_COUNT; ++id)
            ContentWin::registerPage(id, [&made, id](ContentWin* content) {
                ++made[id];
                return new TestPage(content);
            });
        makeFrame();
        ContentWin* content = GlobalConstant::myContentWin;
        QCOMPARE(made, (QList<int>{0, 0, 1, 0, 0}));

        content->initContentWin(0);
        PageWin* column = content->page(0);
        auto* listState = new Rect(720, 100, Qt::white, column);
        content->initContentWin(1);
        QVERIFY(!column->isVisible());
        QVERIFY(!content->page(2)->isVisible());
        content->initContentWin(0);

        QCOMPARE(made, (QList<int>{1, 1, 1, 0, 0}));
        QCOMPARE(content->page(0), column);
        QVERIFY(column->isVisible());
        QCOMPARE(listState->parentNode(), column);
        QVERIFY(!content->page(1)->isVisible());
    }

    void pageWithoutFactoryShowsPlainBackground()
    {
        makeFrame();
        GlobalConstant::myContentWin->initContentWin(3);
        PageWin* page = GlobalConstant::myContentWin->page(3);
        QVERIFY(page);
        QVERIFY(qobject_cast<CommonBg*>(page->childAt(0)));
        QCOMPARE(page->width(), 720.0);
        // The page fills what header and footer leave of the 1280 design units.
        QCOMPARE(page->height(), 1280.0 - Theme::HeaderHeight - Theme::FooterHeight);
        // The plain page does not enter itself in the page's own slot, so code that looks there
        // still finds nothing.
        QVERIFY(!GlobalConstant::myVideoWin);
    }

    // The constructor alone puts the form on top of the stage and into its slot, scaled by 540 /
    // 720 = 0.75 and moved out to the right; its contents come later with initMainForm().
    void mainFormStartsOffScreen()
    {
        auto* form = new MainForm();
        QCOMPARE(GlobalConstant::myMainForm.data(), form);
        QCOMPARE(m_f->stage()->childAt(m_f->stage()->numChildren() - 1), form);
        QCOMPARE(form->x(), double(GlobalConstant::myStageWidth));
        QCOMPARE(form->y(), 0.0);
        QCOMPARE(form->scale(), 0.75);
    }

    void initMainFormStacksContentHeaderFooterLayers()
    {
        auto* footer = new Rect(720, Theme::FooterHeight, Qt::white);
        MainForm::footerFactory = [footer] { return footer; };
        makeFrame();
        MainForm* form = GlobalConstant::myMainForm;

        const QList<OfflineBanner*> banners = form->findChildren<OfflineBanner*>(Qt::FindDirectChildrenOnly);
        QCOMPARE(banners.size(), 1);
        // Child order is drawing order, from bottom to top. The layers come last so that their
        // windows cover the content and footer.
        const QList<Node*> expected{
            GlobalConstant::myContentWin.data(), GlobalConstant::myHeaderWin.data(), banners.first(), footer,
            GlobalConstant::mySecondWin.data(),  GlobalConstant::myThirdWin.data()};
        QCOMPARE(form->children(), expected);
        QCOMPARE(banners.first()->y(), Theme::HeaderHeight);
        QVERIFY(!banners.first()->isVisible());
        QCOMPARE(GlobalConstant::myContentWin->y(), Theme::HeaderHeight);
        QCOMPARE(footer->y(), 1280.0 - Theme::FooterHeight);
        // The second layer begins below the header, which keeps the back button reachable; the
        // third begins at 0 and can cover the header too.
        QCOMPARE(QPointF(GlobalConstant::mySecondWin->x(), GlobalConstant::mySecondWin->y()),
                 QPointF(0, Theme::HeaderHeight));
        QCOMPARE(QPointF(GlobalConstant::myThirdWin->x(), GlobalConstant::myThirdWin->y()), QPointF(0, 0));
        QCOMPARE(GlobalConstant::myHeaderWin->backTxt->x(), HeaderWin::CAPTION_HIDDEN_X);
        QVERIFY(!GlobalConstant::myHeaderWin->backBn->isVisible());
        QCOMPARE(GlobalConstant::myHeaderWin->titleTxt->text(), QStringLiteral("我的诊所"));
    }

    // A toast over the main frame keeps above its footer; a bar given later (the dialog's
    // input bar) while it shows; at the screen's bottom once neither shows.
    void toastsKeepClearOfTheBottomBars()
    {
        makeFrame();
        MainForm* form = GlobalConstant::myMainForm;
        // The lower edge in stage pixels, or -1 without a toast, a value that none of the expected
        // positions equals.
        const auto toastBottom = [] {
            const CommonInfoBall* toast = GlobalConstant::myComInfoBall;
            return toast ? toast->y() + toast->height() : -1.0;
        };
        const auto closeToast = [this] { m_f->clock().advance(CommonInfoBall::DEFAULT_SECONDS * 1000 + 50); };
        // Toasts are measured on the stage, so design units are scaled: the gap is 10 * 0.75 = 7.5
        // pixels, and the footer's top is converted the same way.
        const double gap = 10 * GlobalConstant::myScale;
        const double footerTop = (1280.0 - Theme::FooterHeight) * GlobalConstant::myScale;

        CommonInfoBall::show(QStringLiteral("保存成功"));
        QCOMPARE(toastBottom(), footerTop - gap);
        closeToast();

        // The bar sits directly on the stage, so its 500 is already in pixels and the toast has to
        // end at 492.5. Being the later registration, it takes precedence over the footer while it
        // lives.
        auto bar = std::make_unique<Rect>(720, 100, Qt::white, m_f->stage());
        bar->setY(500);
        CommonInfoBall::keepClearOf(bar->lifetime(), [&bar] { return bar->y(); });
        CommonInfoBall::show(QStringLiteral("发送失败"));
        QCOMPARE(toastBottom(), 500 - gap);
        closeToast();
        bar->removeFromParent(); // released: its place no longer counts
        CommonInfoBall::show(QStringLiteral("发送失败"));
        QCOMPARE(toastBottom(), footerTop - gap);
        closeToast();

        form->setVisible(false); // the main frame hidden, as at the sign-in
        CommonInfoBall::show(QStringLiteral("登录失败"));
        QCOMPARE(toastBottom(), double(GlobalConstant::myStageHeight) - gap);
    }

    // A second initMainForm() on the same form has to replace the six children and not add six
    // more. The old parts must be released and the slots must point at the new ones.
    void laterAttemptReplacesContents()
    {
        makeFrame();
        MainForm* form = GlobalConstant::myMainForm;
        QPointer<HeaderWin> oldHeader = GlobalConstant::myHeaderWin.data();
        QPointer<SecondLayerWin> oldSecond = GlobalConstant::mySecondWin.data();
        form->initMainForm();

        QCOMPARE(form->numChildren(), 6);
        QVERIFY(oldHeader->isReleased() && oldSecond->isReleased());
        QVERIFY(GlobalConstant::myHeaderWin != oldHeader);
        QCOMPARE(GlobalConstant::myHeaderWin->parentNode(), form);
        QCOMPARE(GlobalConstant::mySecondWin->parentNode(), form);
        QCOMPARE(GlobalConstant::myContentWin->parentNode(), form);
    }

    void footerWithoutFactoryIsPlainBar()
    {
        makeFrame();
        // Index 3 is the footer's place, after content, header and offline banner.
        auto* bar = qobject_cast<Rect*>(GlobalConstant::myMainForm->childAt(3));
        QVERIFY(bar);
        QCOMPARE(bar->localBounds().size(), QSizeF(720, Theme::FooterHeight));
        QCOMPARE(bar->y(), 1280.0 - Theme::FooterHeight);
    }

    // A refusal and a reply that cannot be parsed end alike: no profile is kept, yet the home page
    // is still asked once to build itself.
    void doctorInfo_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("storedName");
        QTest::addColumn<int>("homeCalls");

        QTest::newRow("success fills the home page") << QByteArray(R"({"result":1,"name":"李医生"})") << "李医生" << 1;
        QTest::newRow("refusal builds the page without it")
            << QByteArray(R"({"result":0,"msg":"没有此医生"})") << "" << 1;
        QTest::newRow("no JSON builds the page without it") << QByteArray("<html>500</html>") << "" << 1;
    }

    void doctorInfo()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, storedName);
        QFETCH(int, homeCalls);
        ScriptedHttpServer server;
        // All base addresses lead to the local server, so no request of the test leaves the
        // machine.
        GlobalConstant::configure(server.baseUrl(), server.baseUrl(), server.baseUrl());
        GlobalConstant::myDoctorID = QStringLiteral("7");
        server.json(QStringLiteral("/quorina/doctor_info.php"), reply);
        TestPage* home = nullptr;
        // Has to precede makeFrame(), which makes the home page. TestPage does not register
        // itself, so the factory also fills the slot through which the frame reaches the page.
        ContentWin::registerPage(ContentWin::HOME_PAGE, [&home](ContentWin* content) {
            home = new TestPage();
            content->addChild(home);
            GlobalConstant::myRemindWin = home;
            return home;
        });
        makeFrame();
        // A profile of an earlier sign-in never stands in for this one.
        GlobalConstant::myDoctorInfo = DoctorInfoReply::parse(QJsonObject{{"result", 1}, {"name", "旧医生"}});

        GlobalConstant::myMainForm->getDoctorInfo();
        QVERIFY(AppFixture::waitFor([&] { return server.answered() == 1; }));
        // The reply is handled some time after the server has sent it. The result is ignored
        // because the call count is compared below, which gives a clearer failure.
        AppFixture::waitFor([&] { return home->doctorInfoCalls > 0; }, 300);

        QCOMPARE(server.received().size(), 1);
        const QUrlQuery fields(QString::fromUtf8(server.received().first().body));
        // queryItemValue() returns an empty string for a missing field as well, so the presence of
        // uid is checked separately from its value.
        QVERIFY(fields.hasQueryItem(QStringLiteral("uid")));
        QCOMPARE(fields.queryItemValue(QStringLiteral("uid")), QString());
        QCOMPARE(fields.queryItemValue(QStringLiteral("did"), QUrl::FullyDecoded), QStringLiteral("7"));
        // Without a profile none is held.
        QCOMPARE(GlobalConstant::myDoctorInfo ? GlobalConstant::myDoctorInfo->name : QString(), storedName);
        QCOMPARE(GlobalConstant::myDoctorInfo.has_value(), !storedName.isEmpty());
        QCOMPARE(home->doctorInfoCalls, homeCalls);
    }

private:
    // The form puts itself on the stage and into its slot, so the pointer need not be kept; tests
    // read it back from GlobalConstant.
    void makeFrame()
    {
        auto* form = new MainForm();
        form->initMainForm();
    }

    // Opens one thing of the back-key table and remembers how to tell whether it is still open.
    void openThing(const QString& thing)
    {
        Node* top = GlobalConstant::myTopmostMc;
        if (thing == QLatin1String("frame")) {
            makeFrame();
            m_things[thing] = [] { return bool(GlobalConstant::myMainForm); };
        } else if (thing == QLatin1String("signIn")) {
            // The mere existence of this background marks the sign-in phase, and it enters itself
            // in its slot.
            new MainBackground();
            m_things[thing] = [] { return !GlobalConstant::myMainBg.isNull(); };
        } else if (thing == QLatin1String("browser")) {
            QPointer<BrowserWin> win = BrowserWin::open(top, QString());
            m_things[thing] = [win] { return isOpen(win); };
        } else if (thing == QLatin1String("menu")) {
            GlobalConstant::myNewPageWin = m_menu = new FakeMenu(top);
            // Counts as closed only when the slot is empty and the exit easing was set. A rule
            // doing just one of the two leaves the menu on the list.
            m_things[thing] = [this] { return GlobalConstant::myNewPageWin || m_menu->exitEasings == 0; };
        } else if (thing == QLatin1String("menuWindow")) {
            m_menu->blogWin = new Rect(720, 600, Qt::white, top);
            m_things[thing] = [this] { return bool(m_menu->blogWin); };
        } else if (thing == QLatin1String("third") || thing == QLatin1String("second")) {
            Node* layer = thing == QLatin1String("third") ? static_cast<Node*>(GlobalConstant::myThirdWin.data())
                                                          : static_cast<Node*>(GlobalConstant::mySecondWin.data());
            QPointer<Node> win = new Rect(720, 600, Qt::white, layer);
            m_things[thing] = [win] { return isOpen(win); };
        } else if (thing == QLatin1String("moreSettings") || thing == QLatin1String("personal")) {
            auto* personal = new FakePersonal();
            GlobalConstant::myContentWin->addChild(personal);
            GlobalConstant::myPersonalWin = personal;
            if (thing == QLatin1String("moreSettings")) {
                // The settings page hangs on the main form, not on the personal centre, so it is
                // followed through the fake's own pointer.
                personal->moreSettings = new Rect(720, 600, Qt::white, GlobalConstant::myMainForm);
                m_things[thing] = [personal] { return bool(personal->moreSettings); };
            } else {
                m_things[thing] = [] { return bool(GlobalConstant::myPersonalWin); };
            }
        } else {
            auto* win = new TestWin(top);
            // The remaining names are windows closed through Dispose(). Each goes into the slot
            // that the rules read, so "dialog" fills myDialogWin.
            registryMember(thing) = win;
            m_things[thing] = [win] { return !win->disposed; };
        }
        m_order << thing;
    }

    // Returns a reference so that the caller can assign to the slot itself. An unknown name aborts
    // the run, since a misspelt table entry would otherwise test nothing.
    static WindowSlot<Node>& registryMember(const QString& thing)
    {
        if (thing == QLatin1String("datePicker"))
            return GlobalConstant::myDatePickerWin;
        if (thing == QLatin1String("timePicker"))
            return GlobalConstant::myTimePickerWin;
        if (thing == QLatin1String("dialog"))
            return GlobalConstant::myDialogWin;
        if (thing == QLatin1String("share"))
            return GlobalConstant::myShareWin;
        qFatal("unknown thing %s", qPrintable(thing));
    }

    // Lists what is open in opening order, which makes it comparable with a row's first column.
    // Only a confirm window with the quit text adds "quit"; any other question is left out.
    QStringList stillOpen() const
    {
        QStringList open;
        for (const QString& thing : m_order)
            if (m_things.value(thing)())
                open << thing;
        if (GlobalConstant::myConfirmWin && GlobalConstant::myConfirmWin->message() == BackKeyRules::quitQuestion())
            open << "quit";
        return open;
    }

    std::unique_ptr<AppFixture> m_f;
    // Each name maps to a check that is run at the time of asking, so one entry serves both before
    // and after the press.
    QHash<QString, std::function<bool()>> m_things;
    // A QHash keeps no order, so the opening order is held here.
    QStringList m_order;
    // Set when "menu" is opened and used by "menuWindow". The node belongs to the topmost layer,
    // so this is a plain pointer that cleanup() resets.
    FakeMenu* m_menu = nullptr;
};

// Supplies main() with an application object. The class with Q_OBJECT is defined in this source
// file, so its generated moc code has to be included after it.
QTEST_MAIN(TestMainFrame)
#include "tst_main_frame.moc"
