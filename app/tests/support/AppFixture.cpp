#include "AppFixture.h"

#include "AppShutdown.h"
#include "display/Node.h"
#include "static/GlobalConstant.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QJsonDocument>
#include <QQuickItem>
#include <QScreen>
#include <QStyleHints>
#include <QTest>
#include <QWheelEvent>

// Members are destroyed in reverse order of declaration, so the installations, declared after the
// services, end before the services they point to are deleted.
AppFixture::AppFixture(QSize screen, QScreen* display, const QDateTime& clockStart)
    : m_clock(clockStart.isValid() ? std::make_unique<ManualScheduler>(clockStart)
                                   : std::make_unique<ManualScheduler>()),
      m_window(std::make_unique<QQuickWindow>()), m_http(std::make_unique<RecordingHttp>()),
      m_live(std::make_unique<FakeLiveSocket>()), m_app(std::make_unique<FakeApplication>()),
      m_browser(std::make_unique<RecordingSystemBrowser>()), m_webViews(std::make_unique<RecordingWebViewFactory>()),
      m_credentials(std::make_unique<MemoryCredentialStore>()),
      m_textFields(std::make_unique<QtNativeTextFieldFactory>()),
      m_clockInstalled(Scheduler::slot.install(m_clock.get())), m_httpInstalled(Http::slot.install(m_http.get())),
      m_liveInstalled(LiveSocket::slot.install(m_live.get())), m_appInstalled(Application::slot.install(m_app.get())),
      m_browserInstalled(SystemBrowser::slot.install(m_browser.get())),
      m_webViewsInstalled(WebViewFactory::slot.install(m_webViews.get())),
      m_credentialsInstalled(CredentialStore::slot.install(m_credentials.get())),
      m_textFieldsInstalled(NativeTextFieldFactory::slot.install(m_textFields.get()))
{
    m_app->setScreenResolution(screen);
    if (display) {
        m_window->setScreen(display);
        m_window->setPosition(display->geometry().topLeft());
    }
    m_window->resize(screen);
    m_window->show();
    m_stage = new Stage(m_window.get());
    GlobalConstant::myStage = m_stage;
    GlobalConstant::myStageWidth = screen.width();
    GlobalConstant::myStageHeight = screen.height();
    // Only the width sets the scale: a screen twice MAIN_WIDTH wide gives 2, whatever its height.
    GlobalConstant::myScale = double(screen.width()) / GlobalConstant::MAIN_WIDTH;
    // All three addresses are on the local machine, so requests built on them stay there until a
    // test configures others.
    GlobalConstant::configure(QStringLiteral("http://127.0.0.1:9"), QStringLiteral("http://127.0.0.1:9"),
                              QStringLiteral("http://127.0.0.1:9"));
}

AppFixture::~AppFixture()
{
    // The stage goes while window and services still exist, and the flush finishes the deletions
    // it left pending.
    delete m_stage;
    flushDeletes();
    AppShutdown::run();
    // The scene graph lets its textures go on the event loop once the window is gone.
    m_window.reset();
    flushDeletes();
    // The next fixture in the process must not find this one's stage and scale.
    GlobalConstant::resetState();
}

void AppFixture::prepareFrame()
{
    // The before-frame step without drawing: the render loop would run it within a
    // frame of the change, long before a real finger came down; a test taps at once.
    emit m_window->afterAnimating();
}

void AppFixture::click(QPointF screen)
{
    prepareFrame();
    QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, screen.toPoint());
}

void AppFixture::letDoubleTapTimePass()
{
    // Only the manual clock moves; the test does not wait.
    m_clock->advance(QGuiApplication::styleHints()->mouseDoubleClickInterval());
}

void AppFixture::press(QPointF screen)
{
    prepareFrame();
    QTest::mousePress(m_window.get(), Qt::LeftButton, {}, screen.toPoint());
}

void AppFixture::move(QPointF screen)
{
    QTest::mouseMove(m_window.get(), screen.toPoint());
}

void AppFixture::release(QPointF screen)
{
    QTest::mouseRelease(m_window.get(), Qt::LeftButton, {}, screen.toPoint());
}

void AppFixture::wheel(QPointF screen, QPoint angle, QPoint pixels, Qt::ScrollPhase phase,
                       Qt::KeyboardModifiers modifiers)
{
    // Qt takes the pixel delta before the angle delta, the reverse of this method's parameters.
    QWheelEvent event(screen, m_window->mapToGlobal(screen), pixels, angle, Qt::NoButton, modifiers, phase, false);
    QCoreApplication::sendEvent(m_window.get(), &event);
}

void AppFixture::click(const Node* node)
{
    const QRectF b = node->localBounds();
    click(node->mapToScreen(b.center()));
}

bool AppFixture::waitFor(const std::function<bool()>& done, int ms)
{
    QElapsedTimer t;
    t.start();
    // The condition is tested first, so one that already holds succeeds without pumping. The limit
    // is checked between rounds of up to about 20 ms, so a wait can run slightly over.
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

void AppFixture::paste(QQuickItem* input, const QString& text)
{
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QCoreApplication::sendEvent(input, &commit);
}

void AppFixture::flushDeletes()
{
    // A null receiver means every object of this thread; posted events of other types stay queued.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool AppFixture::settled(int ms)
{
    return waitFor([] { return GetNetData::liveCount() == 0; }, ms);
}

QJsonObject AppFixture::rawAnswer(
    const std::function<void(Lifetime, const std::function<void()>& ok, const GetNetData::Fail&)>& send)
{
    // Shared: a reply that comes after the wait still has somewhere to go.
    auto body = std::make_shared<QByteArray>();
    auto* http = qobject_cast<RecordingHttp*>(Http::instance());
    Q_ASSERT(http); // the fixture's transport
    // Set before sending, because the watch catches the next transfer.
    http->watchNext([body](const QByteArray& text) { *body = text; });
    bool accepted = false;
    askUntilDone([&](Lifetime life, const std::function<void()>& done) {
        // Success and failure both end the wait, but only success sets `accepted`. A failed
        // request therefore returns at once with an empty object, and a timeout gives the same
        // result.
        send(
            life,
            [&accepted, done] {
                accepted = true;
                done();
            },
            done);
        // The transfer starts inside `send`: the watch is taken or not needed.
        http->watchNext({});
    });
    return accepted ? QJsonDocument::fromJson(*body).object() : QJsonObject();
}

void AppFixture::askUntilDone(const std::function<void(Lifetime, const std::function<void()>& done)>& send)
{
    bool finished = false;
    // Declared after `finished` and so destroyed before it: a callback that comes after the wait
    // finds its lifetime over and cannot write to a dead local.
    const QObject asker;
    send(&asker, [&finished] { finished = true; });
    // The result is dropped: after a timeout the caller sees that its own answer was never filled
    // in.
    waitFor([&] { return finished; });
}

void AppFixture::saveScreenshot(const QString& name)
{
    const QString dir = qEnvironmentVariable("TSR_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    // Lets what is due within the next 100 ms of manual time run before the picture is taken.
    m_clock->advance(100);
    m_window->grabWindow().save(dir + QLatin1Char('/') + name);
}
