/*
 * Drives the dialogs and the opening screen on a 540 by 960 window, with clicks sent through the
 * fixture and a clock the tests advance themselves. The dialog tests read the outcome from
 * callback counters, from the dialog's removed signal and from the globals that name the current
 * confirm dialog and login screen. The fixture is built anew around every test and data row, but
 * the globals are not part of it, so the test that sets myLoginWin also clears it.
 */
#include "AppFixture.h"

#include "display/Label.h"
#include "display/TouchArea.h"
#include "login/LoginFields.h"
#include "main/ActionOpenning.h"
#include "static/AlertWin.h"
#include "static/GlobalConstant.h"
#include "win/ConfirmWin.h"
#include "win/NotificationConfirmWin.h"

#include <QtTest>

namespace {

// Stands in for the login screen: counts how often its fields go and come.
class FakeLogin : public Node, public LoginFields {
public:
    int cleared = 0;
    int restored = 0;
    void initNativeText() override { ++restored; }
    void clearNativeText() override { ++cleared; }
};

// Looks only at the direct children of the box and returns the first label of font size 36.
// Without one it returns null, which the caller checks before it reads the layout.
Label* messageLabel(Node* box)
{
    for (Node* child : box->children())
        if (auto* label = qobject_cast<Label*>(child); label && label->fontSize() == 36)
            return label;
    return nullptr;
}

} // namespace

class TestDialogs : public QObject {
    Q_OBJECT
private slots:
    void init() { m_f = std::make_unique<AppFixture>(QSize(540, 960)); }
    void cleanup() { m_f.reset(); }

    void secondConfirmIsLostWithItsCallbacks()
    {
        int firstOk = 0, secondOk = 0, secondCancel = 0;
        ConfirmWin* first = ConfirmWin::show(QStringLiteral("第一个问题"), [&] { ++firstOk; });
        QVERIFY(first);
        // The refused call returns null, and its two callbacks are dropped rather than queued:
        // closing the first dialog must not run them.
        QVERIFY(!ConfirmWin::show(
            QStringLiteral("第二个问题"), [&] { ++secondOk; }, [&] { ++secondCancel; }));
        QCOMPARE(GlobalConstant::myConfirmWin.data(), first);
        QSignalSpy removed(first, &Node::removed);
        m_f->click(first->mConfirmOK());
        QCOMPARE(firstOk, 1);
        QCOMPARE(secondOk + secondCancel, 0);
        QVERIFY(!GlobalConstant::myConfirmWin);
        QCOMPARE(removed.count(), 1);
    }

    void callbackRunsBeforeRemoval()
    {
        // Both start values are the opposite of what is expected, so the checks also fail if the
        // cancel callback never runs.
        bool registeredDuringCallback = false;
        bool nestedShown = true;
        ConfirmWin* win = ConfirmWin::show(QStringLiteral("删除吗？"), {}, [&] {
            registeredDuringCallback = GlobalConstant::myConfirmWin != nullptr;
            // The first dialog is still registered while its callback runs, so one asked for in
            // here is refused like any second one.
            nestedShown = ConfirmWin::show(QStringLiteral("嵌套")) != nullptr;
        });
        m_f->click(win->mConfirmCancel());
        QVERIFY(registeredDuringCallback);
        QVERIFY(!nestedShown);
        QVERIFY(!GlobalConstant::myConfirmWin);
    }

    void confirmTakesLoginFieldsAwayAndLeavesThemAway()
    {
        auto* login = new FakeLogin();
        m_f->stage()->addChild(login);
        GlobalConstant::myLoginWin = login;
        ConfirmWin* win = ConfirmWin::show(QStringLiteral("您确定要退出吗?"));
        QCOMPARE(login->cleared, 1);
        m_f->click(win->mConfirmOK());
        // Showing the dialog cleared the fields once; closing it with OK must not bring them back.
        QCOMPARE(login->restored, 0);
        // The global would otherwise still name this test's fake when the next test starts.
        GlobalConstant::myLoginWin = nullptr;
    }

    void messageLayout_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("fromLeft");
        QTest::newRow("short text is centred") << QStringLiteral("初始化失败") << false;
        QTest::newRow("long text wraps from the left")
            << QStringLiteral("发现新版本可以升级，请点击确认下载新版本，或点击取消继续使用") << true;
    }

    void messageLayout()
    {
        QFETCH(QString, text);
        QFETCH(bool, fromLeft);
        ConfirmWin* win = ConfirmWin::show(text);
        Label* label = messageLabel(win->mConfirmWin());
        QVERIFY(label);
        const double w = std::ceil(label->textWidth());
        const double h = std::ceil(label->textHeight());
        QVERIFY(w <= 480);
        QCOMPARE(w > 450, fromLeft);
        QCOMPARE(label->align(), fromLeft ? Label::Align::Left : Label::Align::Center);
        // The label is placed about the box's origin with halves rounded up: a width of 181 gives
        // x = -91, and a height of 53 gives y = -27 - 50 = -77.
        QCOMPARE(label->x(), -std::ceil(w / 2));
        QCOMPARE(label->y(), -std::ceil(h / 2) - 50);
        if (fromLeft)
            QVERIFY(h > 40); // wrapped onto more than one line
        m_f->saveScreenshot(fromLeft ? QStringLiteral("dialog-confirm.png")
                                     : QStringLiteral("dialog-confirm-short.png"));
    }

    void dialogSitsScaledAtScreenCentre()
    {
        ConfirmWin* win = ConfirmWin::show(QStringLiteral("问题"));
        QCOMPARE(win->scale(), 0.75);
        QCOMPARE(win->x(), 270.0);
        QCOMPARE(win->y(), 480.0);
        // The dim background covers the whole screen.
        const QPointF topLeft = win->children().first()->mapToScreen(QPointF(0, 0));
        // With the dialog at (270, 480) and a scale of 0.75, the background's corner has to lie at
        // (-360, -640) inside it: 270 - 360 * 0.75 = 0 and 480 - 640 * 0.75 = 0.
        QCOMPARE(topLeft, QPointF(0, 0));
    }

    void anyNumberOfAlertsEachClosedByItsButtons()
    {
        int oks = 0, cancels = 0;
        AlertWin* a = AlertWin::show(
            QStringLiteral("加载图片出错！"), [&] { ++oks; }, [&] { ++cancels; });
        // Unlike a confirm dialog, a second alert is shown while the first is still up.
        AlertWin* b = AlertWin::show(QStringLiteral("打开摄像头出错"));
        QVERIFY(a && b);
        // A plain message has one button, 确定, as wide as the box.
        QVERIFY(!b->mConfirmCancel());
        QCOMPARE(b->mConfirmOK()->width(), DialogFrame::BOX_WIDTH);
        QVERIFY(a->mConfirmCancel());
        m_f->saveScreenshot(QStringLiteral("dialog-alert.png"));
        QSignalSpy aRemoved(a, &Node::removed), bRemoved(b, &Node::removed);
        m_f->click(b->mConfirmOK());
        QCOMPARE(bRemoved.count(), 1);
        QCOMPARE(aRemoved.count(), 0);
        // Two clicks so close together could be taken for a double tap, so time has to pass
        // between them.
        m_f->letDoubleTapTimePass();
        m_f->click(a->mConfirmCancel());
        QCOMPARE(cancels, 1);
        QCOMPARE(oks, 0);
        QCOMPARE(aRemoved.count(), 1);
    }

    void noticeOkCallsBackThenCloses()
    {
        bool okRan = false;
        NotificationConfirmWin* n =
            NotificationConfirmWin::show(m_f->stage(), QStringLiteral("系统维护中，请稍后再试"), [&] { okRan = true; });
        m_f->saveScreenshot(QStringLiteral("dialog-notice.png"));
        QSignalSpy removed(n, &Node::removed);
        m_f->click(n->mConfirmOK());
        QVERIFY(okRan);
        QCOMPARE(removed.count(), 1);
    }

    void openingScreenShowsVersionAndFadesOut()
    {
        auto* opening = new ActionOpenning(m_f->stage());
        QCOMPARE(opening->txtVersion()->text(), QStringLiteral("Version 1.1.4"));
        // The art waits for the window's first frame at most.
        QTRY_VERIFY(opening->mLoadingLogo()->isVisible() && opening->mLoadingText()->isVisible());
        m_f->saveScreenshot(QStringLiteral("opening.png"));
        // The logo's art sits just above the centre, the caption's on the bottom edge.
        QCOMPARE(opening->mLoadingLogo()->y(), -opening->mLoadingLogo()->height() / 2);
        // Half the window is 480 pixels high, which is 640 in the units of a node scaled by 0.75;
        // a caption 40 high would have y = 620.
        QCOMPARE(opening->mLoadingText()->y(), (960 / 2.0) / 0.75 - opening->mLoadingText()->height() / 2);
        opening->OpenningClose();
        // At half time the circular curve gives 1 - sqrt(1 - 0.25) = 0.134, which leaves alpha
        // near 0.866.
        m_f->clock().advance(250);
        // A circular ease-in has barely started half way through (a linear fade would be at 0.5).
        QVERIFY(opening->alpha() > 0.8 && opening->alpha() < 1);
        // That makes 550 ms, past the end of a fade that was half done at 250.
        m_f->clock().advance(300);
        QVERIFY(opening->isReleased());
    }

private:
    std::unique_ptr<AppFixture> m_f;
};

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
