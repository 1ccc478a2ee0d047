/*
 * Drives web views from one shared factory, partly against small scripted HTTP servers, and checks
 * both what a view reports and what a server received. The views sit in the window of a fixture
 * that is built before the first test and dropped after the last. Page loads finish
 * asynchronously, so the tests wait on conditions with a time limit. Server request counts are
 * used where the view's own state could not tell a fresh load from the page already shown.
 */
#include "AppFixture.h"
#include "ScriptedHttpServer.h"

#include "web/QtWebViewFactory.h"
#include "web/QtWebViewItem.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QQuickItem>
#include <QtTest>

#include <memory>

// The real web view (Qt WebEngine on the desktop). An executable of its own:
// the engine's teardown must not take other tests down with it.
namespace {

// The title is what waitForPage compares, so pages that a test must tell apart need different
// titles.
ScriptedHttpServer::Answer page(const QByteArray& title)
{
    ScriptedHttpServer::Answer a;
    a.contentType = "text/html; charset=utf-8";
    a.body = "<html><head><title>" + title + "</title></head><body>" + title + "</body></html>";
    return a;
}

// Matches on the path without the query: "/me" and "/me?again=1" both count as "/me".
int requestsFor(const ScriptedHttpServer& server, const QString& path)
{
    const auto& received = server.received();
    return int(std::count_if(received.cbegin(), received.cend(),
                             [&](const ScriptedHttpServer::Request& r) { return r.path() == path; }));
}

} // namespace

class TestWebView : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { m_fixture = std::make_unique<AppFixture>(); }
    void cleanupTestCase() { m_fixture.reset(); }

    // The desktop engine is a large library the first screen does not need: it
    // loads with the first web view (this runs first, before any view is made).
    void webEngineLoadsWithTheFirstWebView()
    {
        // Android also reports "linux" as its kernel type, so it has to be excluded by product
        // type.
        if (QSysInfo::kernelType() != QLatin1String("linux") || QSysInfo::productType() == QLatin1String("android"))
            QSKIP("looks for the engine's library in the Linux process map");
#ifdef TSR_SANITIZED_BUILD
        // The instrumented link keeps the web view library, whose own start-up hook
        // loads the engine with the application; the shipped link drops it.
        QSKIP("the sanitizer build links the web view library, which loads the engine at start");
#endif
        QVERIFY2(!webEngineLoaded(), "the web engine was loaded before any web view was made");
        requireWebBackend();
        std::unique_ptr<WebView> view(m_webViews.create(nullptr));
        QVERIFY(webEngineLoaded());
    }

    void webViewLoadsOnlyWebAddresses_data()
    {
        addressRows();
    }
    void webViewLoadsOnlyWebAddresses()
    {
        QFETCH(QString, address);
        QFETCH(bool, web);
        std::unique_ptr<WebView> view(m_webViews.create(nullptr));
        const QUrl url(address);
        // The return value and the stored address must agree: a refused address leaves url()
        // empty. For example "http:page.html" has a web scheme but no host, so load() returns
        // false and url() stays QUrl().
        QCOMPARE(view->load(url), web);
        QCOMPARE(view->url(), web ? url : QUrl());
    }

    // The real web view ----------------------------------------------------------

    void webViewKeepsHistoryAndReloads()
    {
        requireWebBackend();
        ScriptedHttpServer server;
        server.script("/a", page("A"));
        server.script("/b", page("B"));
        std::unique_ptr<WebView> view(m_webViews.create(nullptr));
        view->setViewport(QRect(0, 100, 720, 1180));
        const QUrl a(server.url("/a")), b(server.url("/b"));

        QVERIFY(view->load(a));
        QVERIFY(waitForPage(*view, a, "A"));
        QVERIFY(!view->canGoBack());
        QVERIFY(view->load(b));
        QVERIFY(waitForPage(*view, b, "B"));
        QVERIFY(view->canGoBack());
        QVERIFY(!view->canGoForward());

        view->goBack();
        QVERIFY(waitForPage(*view, a, "A"));
        QVERIFY(view->canGoForward());
        view->goForward();
        QVERIFY(waitForPage(*view, b, "B"));

        // The count is taken just before the reload and compared with "more than", because the
        // earlier visits to /b may have cost one request or several, depending on what the engine
        // took from its cache.
        const int before = requestsFor(server, "/b");
        view->reload();
        // waitForPage would prove nothing here: address and title are the same before and after a
        // reload, so only a new request at the server shows that it happened.
        QVERIFY(AppFixture::waitFor([&] { return requestsFor(server, "/b") > before; }, 15000));
    }

    void hiddenViewStillLoadsEveryTime()
    {
        requireWebBackend();
        ScriptedHttpServer server;
        server.script("/stat", page("stat"));
        std::unique_ptr<WebView> view(m_webViews.create(nullptr));
        // An empty rectangle hides the item; the checks at both ends of the test show that loading
        // does not make it visible.
        view->setViewport(QRect(0, 0, 0, 0));
        auto* item = static_cast<QtWebViewItem*>(view.get())->item();
        QVERIFY(!item->isVisible());

        // The same query twice is two reports.
        const QUrl stat(server.url("/stat?column=Remind"));
        QVERIFY(view->load(stat));
        QVERIFY(AppFixture::waitFor([&] { return requestsFor(server, "/stat") == 1; }, 15000));
        // The first load must be over before the same address is loaded again, so that the second
        // request cannot be mistaken for part of the first.
        QVERIFY(waitForPage(*view, stat, "stat"));
        QVERIFY(view->load(stat));
        QVERIFY(AppFixture::waitFor([&] { return requestsFor(server, "/stat") == 2; }, 15000));
        QVERIFY(!item->isVisible());
    }

    void webViewCarriesTheAppsSessionCookie()
    {
        requireWebBackend();
        ScriptedHttpServer server;
        server.script("/me", page("me"));
        std::unique_ptr<WebView> view(m_webViews.create(nullptr));
        view->setViewport(QRect(0, 100, 720, 1180));
        const QUrl me(server.url("/me"));
        // This is the jar of the app's own network manager, not one belonging to the web engine.
        // The test passes only if the view hands its cookies on to the engine.
        QNetworkCookieJar* jar = Http::instance()->manager()->cookieJar();
        auto signIn = [&](const QByteArray& token) {
            // As the sign-in reply sets it: HttpOnly, so no page script could copy it.
            QVERIFY(jar->setCookiesFromUrl(QNetworkCookie::parseCookies("TSR_SESSION=" + token + "; HttpOnly; Path=/"),
                                           me));
        };
        // Reads the newest request, so at least one must have arrived before this is called.
        auto lastCookie = [&] { return server.received().last().headers.value("cookie"); };

        signIn("first-token");
        QVERIFY(view->load(me));
        QVERIFY(waitForPage(*view, me, "me"));
        QVERIFY2(lastCookie().contains("TSR_SESSION=first-token"), lastCookie().constData());

        // A new sign-in replaces the session: the next load carries the new one.
        signIn("second-token");
        QVERIFY(view->load(QUrl(server.url("/me?again=1"))));
        // Both loads share the path /me, so the count goes from 1 to 2 when the second one
        // arrives; only then does lastCookie() show the new request.
        QVERIFY(AppFixture::waitFor([&] { return requestsFor(server, "/me") == 2; }, 15000));
        QVERIFY2(lastCookie().contains("TSR_SESSION=second-token"), lastCookie().constData());
        QVERIFY(!lastCookie().contains("first-token"));
    }

    void webViewTakesItsViewportAndIsReleased()
    {
        std::unique_ptr<WebView> view(m_webViews.create(nullptr));
        // QPointer turns null by itself when the item is destroyed, which lets the test look at it
        // after the view is gone.
        QPointer<QQuickItem> item = static_cast<QtWebViewItem*>(view.get())->item();
        QVERIFY(item);
        QCOMPARE(item->parentItem(), m_fixture->window().contentItem());
        view->setViewport(QRect(0, 100, 720, 600));
        QVERIFY(item->isVisible());
        QCOMPARE(QRectF(item->position(), item->size()), QRectF(0, 100, 720, 600));
        view.reset();
        // No event loop runs between the reset and this check, so the item must be destroyed
        // together with the view; a deferred delete would fail here.
        QVERIFY(item.isNull());
    }

private:
    static bool webEngineLoaded()
    {
        // The process map lists each shared library mapped into this process by file name. If it
        // cannot be opened, the engine counts as not loaded.
        QFile maps(QStringLiteral("/proc/self/maps"));
        return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
    }

    static void addressRows()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("web");
        QTest::newRow("http") << "http://127.0.0.1:9/page?x=1" << true;
        QTest::newRow("https") << "https://127.0.0.1:9/page" << true;
        QTest::newRow("upper-case scheme") << "HTTP://127.0.0.1:9/page" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("ftp") << "ftp://127.0.0.1:9/file" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("relative") << "page.html?x=1" << false;
        QTest::newRow("http without host") << "http:page.html" << false;
    }

    void requireWebBackend()
    {
        if (!m_webViews.hasBackend())
            QSKIP("the WebView QML module is not installed");
    }

    // Until the page has loaded: the address alone changes before the page arrives.
    static bool waitForPage(const WebView& view, const QUrl& url, const QString& title)
    {
        const auto& web = static_cast<const QtWebViewItem&>(view);
        // All three conditions must hold at once. The address can change early, and the loading
        // flag may be clear before a load has begun, so the title confirms that the expected
        // document is the one shown.
        return AppFixture::waitFor(
            [&] { return web.url() == url && !web.isLoading() && web.item()->property("title").toString() == title; },
            15000);
    }

    // Made in initTestCase and not in the constructor. Each test's view is a local that ends with
    // the test, so no view outlives the window it is placed in.
    std::unique_ptr<AppFixture> m_fixture;
    QtWebViewFactory m_webViews;
};

int main(int argc, char** argv)
{
    // Must stay ahead of QGuiApplication: Qt WebEngine needs its setup done before the application
    // object exists.
    QtWebViewFactory::initializeBackend();
    QGuiApplication app(argc, argv);
    TestWebView test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_web_view.moc"
