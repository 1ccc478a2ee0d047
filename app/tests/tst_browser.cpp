/*
 * Opens the in-app browser window on a fresh application, drives it with clicks and checks the
 * recording web view behind it: which address it loaded, where it lies on the screen and what is
 * left after closing. Tests read the newest web view from the fixture and compare it with what
 * GlobalConstant holds, because the window registers itself and its web view there. That
 * registration outlives a single test step, so an open window has to be disposed of before the
 * application is torn down.
 */
#include "AppFixture.h"

#include "display/Label.h"
#include "display/Rect.h"
#include "display/TouchArea.h"
#include "login/LoginFields.h"
#include "static/GlobalConstant.h"
#include "win/BrowserWin.h"
#include "win/topmostWin/TopmostMc.h"

#include <QtTest>

namespace {

const QString Page1 = QStringLiteral("http://127.0.0.1:9/quorina/html/password.reset.php");
const QString Page2 = QStringLiteral("http://127.0.0.1:9/quorina/html/page2.php");

// Stands in for the login screen: counts how often its fields are given back.
class FakeLogin : public Node, public LoginFields {
public:
    int restored = 0;
    void initNativeText() override { ++restored; }
    void clearNativeText() override {}
};

} // namespace

class TestBrowser : public QObject {
    Q_OBJECT
private slots:
    // Tests that need another screen call start() again, which replaces the application and layer
    // made here.
    void init() { start(QSize(540, 960)); }

    void cleanup()
    {
        // A test that ends with its window open, or fails half way, leaves it registered. It must
        // be closed while the application still exists.
        if (GlobalConstant::myBrowserWin)
            GlobalConstant::myBrowserWin->Dispose();
        // Cleared after Dispose(), which still gives the fields back to a registered login screen,
        // and before the stage that holds the fake goes.
        GlobalConstant::myLoginWin = nullptr;
        m_f.reset();
    }

    void navigationButtonsActOnlyWhenOffered_data()
    {
        QTest::addColumn<bool>("control");
        QTest::newRow("offered") << true;
        QTest::newRow("not offered") << false;
    }

    // Loading Page2 makes the history Page1, Page2. With the buttons offered, back shows Page1,
    // refresh adds one reload and forward returns to Page2. Hidden buttons are clicked at the same
    // places and must leave the view on Page2 with no reload.
    void navigationButtonsActOnlyWhenOffered()
    {
        QFETCH(bool, control);
        BrowserWin* win =
            BrowserWin::open(m_layer, Page1, control ? BrowserWin::Navigation::Shown : BrowserWin::Navigation::Hidden);
        QVERIFY(win);
        for (TouchArea* button : {win->bnHistoryBack, win->bnReFresh, win->bnHistoryForward}) {
            QCOMPARE(button->alpha(), control ? 1.0 : 0.0);
            QCOMPARE(button->isActive(), control);
        }
        RecordingWebView* view = m_f->webViews().last();
        view->load(QUrl(Page2));

        m_f->click(win->bnHistoryBack);
        QCOMPARE(view->url(), QUrl(control ? Page1 : Page2));
        m_f->click(win->bnReFresh);
        QCOMPARE(view->reloads(), control ? 1 : 0);
        m_f->click(win->bnHistoryForward);
        QCOMPARE(view->url(), QUrl(Page2));
        QCOMPARE(view->history().size(), 2);
    }

    void historyButtonsDoNothingWithoutAPageToGoTo()
    {
        BrowserWin* win = BrowserWin::open(m_layer, Page1);
        RecordingWebView* view = m_f->webViews().last();
        m_f->click(win->bnHistoryBack);
        m_f->click(win->bnHistoryForward);
        QCOMPARE(view->url(), QUrl(Page1));
        // The opening load is the only one recorded, so neither button loaded the page a second
        // time.
        QCOMPARE(view->loads(), QList<QUrl>{QUrl(Page1)});
        QCOMPARE(view->reloads(), 0);
    }

    void webViewFillsTheScreenBelowTheHeader_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QRect>("viewport");
        // The header is 96 units high and a unit is the screen width divided by 720. At 1080 wide
        // that gives 96 * 1.5 = 144, leaving 1920 - 144 = 1776; at 500 wide it gives 66.67,
        // expected as 67.
        QTest::newRow("720 wide, scale 1") << QSize(720, 1280) << QRect(0, 96, 720, 1184);
        QTest::newRow("1080 wide, scale 1.5") << QSize(1080, 1920) << QRect(0, 144, 1080, 1776);
        QTest::newRow("540 wide, scale 0.75") << QSize(540, 960) << QRect(0, 72, 540, 888);
        QTest::newRow("500 wide, fractional header") << QSize(500, 901) << QRect(0, 67, 500, 835);
    }

    void webViewFillsTheScreenBelowTheHeader()
    {
        QFETCH(QSize, screen);
        QFETCH(QRect, viewport);
        start(screen);
        BrowserWin* win = BrowserWin::open(m_layer, Page1);
        QCOMPARE(win->parentNode(), m_layer);
        QCOMPARE(win->scale(), 1.0);
        QCOMPARE(QPointF(win->x(), win->y()), QPointF(0, 0));
        QCOMPARE(m_f->webViews().last()->viewport(), viewport);
        QCOMPARE(GlobalConstant::myWebView.data(), m_f->webViews().last());
        // The background reaches the bottom of the screen.
        const QPointF bottomRight =
            win->mBackground->mapToScreen(QPointF(win->mBackground->rectWidth(), win->mBackground->rectHeight()));
        QCOMPARE(bottomRight.x(), double(screen.width()));
        // At 500 wide the scale is an endless fraction, so y is compared with a tolerance.
        QVERIFY(qAbs(bottomRight.y() - screen.height()) < 1e-6);
    }

    void withoutAddressShowsHeaderAndBackgroundAndCloses()
    {
        BrowserWin* win = BrowserWin::open(m_layer, QString());
        QVERIFY(win);
        QVERIFY(m_f->webViews().created().isEmpty());
        QVERIFY(!GlobalConstant::myWebView);
        QVERIFY(win->mPayHeader->isVisible());
        QVERIFY(win->mBackground->isVisible());
        QCOMPARE(GlobalConstant::myBrowserWin.data(), win);
        QSignalSpy removed(win, &Node::removed);
        m_f->click(win->mBack);
        QCOMPARE(removed.count(), 1);
        QVERIFY(!GlobalConstant::myBrowserWin);
        QCOMPARE(m_layer->numChildren(), 0);
    }

    void onlyWebAddressesAreLoaded_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("loaded");
        QTest::newRow("http") << Page1 << true;
        QTest::newRow("https, upper-case scheme") << QStringLiteral("HTTPS://example.com/agreement") << true;
        QTest::newRow("file") << QStringLiteral("file:///etc/hosts") << false;
        QTest::newRow("script") << QStringLiteral("javascript:alert(1)") << false;
        QTest::newRow("ftp") << QStringLiteral("ftp://example.com/a") << false;
        QTest::newRow("about") << QStringLiteral("about:blank") << false;
        // This parses as an http address with an empty host, so a check of the scheme alone would
        // let it through.
        QTest::newRow("web scheme without host") << QStringLiteral("http:///etc/hosts") << false;
    }

    // A refused address ends like an empty one: the window opens with its header, but no web view
    // is made.
    void onlyWebAddressesAreLoaded()
    {
        QFETCH(QString, url);
        QFETCH(bool, loaded);
        BrowserWin* win = BrowserWin::open(m_layer, url);
        QVERIFY(win);
        QCOMPARE(m_f->webViews().created().size(), loaded ? 1 : 0);
        QCOMPARE(bool(GlobalConstant::myWebView), loaded);
        if (loaded)
            QCOMPARE(m_f->webViews().last()->loads(), QList<QUrl>{QUrl(url)});
        QVERIFY(win->mPayHeader->isVisible());
    }

    void closingReleasesTheWebView_data()
    {
        QTest::addColumn<bool>("loginShowing");
        QTest::newRow("from the login screen") << true;
        QTest::newRow("after sign-in") << false;
    }

    void closingReleasesTheWebView()
    {
        QFETCH(bool, loginShowing);
        auto* login = new FakeLogin();
        m_f->stage()->addChild(login);
        // The fake is on the stage in both rows. Only its registration differs, so the count shows
        // that the window looks for the login screen through myLoginWin.
        if (loginShowing)
            GlobalConstant::myLoginWin = login;
        BrowserWin* win = BrowserWin::open(m_layer, Page1);
        QCOMPARE(login->restored, 0);

        win->Dispose();
        QCOMPARE(m_f->webViews().alive(), 0);
        QVERIFY(!GlobalConstant::myWebView);
        QVERIFY(!GlobalConstant::myBrowserWin);
        QCOMPARE(login->restored, loginShowing ? 1 : 0);
        // The window's buttons are still read after Dispose(), so the window must not be deleted
        // inside that call.
        for (TouchArea* button : {win->mBack, win->bnHistoryBack, win->bnReFresh, win->bnHistoryForward})
            QVERIFY(!button->isActive());
    }

    void oneBrowserAtATime()
    {
        BrowserWin* first = BrowserWin::open(m_layer, Page1);
        QVERIFY(first);
        // The refused call returns null and creates no second web view. Once the first window is
        // disposed of, the next open() works at once, without a turn of the event loop.
        QVERIFY(!BrowserWin::open(m_layer, Page2));
        QCOMPARE(m_f->webViews().created().size(), 1);
        QCOMPARE(GlobalConstant::myBrowserWin.data(), first);
        QCOMPARE(m_layer->numChildren(), 1);

        first->Dispose();
        BrowserWin* next = BrowserWin::open(m_layer, Page2);
        QVERIFY(next);
        QCOMPARE(m_f->webViews().last()->loads(), QList<QUrl>{QUrl(Page2)});
        QCOMPARE(m_f->webViews().alive(), 1);
    }

private:
    void start(QSize screen)
    {
        // Without this reset the assignment below would build the new application while the old
        // one was still alive.
        m_f.reset();
        m_f = std::make_unique<AppFixture>(screen);
        m_layer = new TopmostMc();
    }

    std::unique_ptr<AppFixture> m_f;
    // Not deleted here. It is renewed with each application, so a pointer kept from before start()
    // is stale.
    TopmostMc* m_layer = nullptr;
};

QTEST_MAIN(TestBrowser)
#include "tst_browser.moc"
