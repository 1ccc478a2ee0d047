/*
 * Starts the app, runs its event loop and takes it down again. main() reads the options, puts the
 * platform adapters into their slots, builds the window and the stage, and creates Main on top of
 * them. The small helpers before it turn options for scripted runs (screenshot, taps, refocus)
 * into timers on the window, which fire once the loop runs. Order matters throughout: locals are
 * destroyed in reverse, so an adapter has to be declared ahead of whatever still needs it at the
 * end.
 */
#include "Main.h"
#include "AppShutdown.h"
#include "BuildSettings.h"
#include "display/AfterFrame.h"
#include "display/ImageDecoders.h"
#include "display/QuickPrimitives.h"
#include "display/Stage.h"
#include "display/TextScale.h"
#include "display/UiFont.h"
#include "media/QtCamera.h"
#include "media/QtMediaPicker.h"
#include "media/QtVoiceDevices.h"
#include "net/PictureCache.h"
#include "net/QtHttp.h"
#include "net/QtLiveSocket.h"
#include "net/QtNetworkReachability.h"
#include "static/GlobalConstant.h"
#include "static/media/PictureSheet.h"
#include "static/theme/Theme.h"
#include "store/KeychainCredentialStore.h"
#include "store/LocalStore.h"
#include "system/QtApplication.h"
#include "system/QtClipboard.h"
#include "system/QtShareKit.h"
#include "system/QtSystemBrowser.h"
#include "text/QtNativeTextFieldFactory.h"
#include "text/QtSoftKeyboard.h"
#include "time/RealScheduler.h"
#include "web/QtWebViewFactory.h"
#include "win/content/Pages.h"
#include "win/topmostWin/TopmostMc.h"

#include <QCommandLineParser>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTimer>

#include <cstdio>
#include <tuple>

namespace {

// The initial values are what a start without arguments uses; parseOptions() replaces only those
// that are given and readable.
struct Options {
    QString server = QString::fromUtf8(BuildSettings::DataHost);
    QString statHost = QString::fromUtf8(BuildSettings::StatHost);
    QString registerHost = QString::fromUtf8(BuildSettings::RegisterHost);
    QString dataDir;
    QSize size = QSize(450, 800);
    QString screenshot;
    int screenshotAfter = 4000;
    double textScale = 1;
    QStringList taps;
    QList<int> refocusAfter;
};

// Does not return for --help or an unknown option: QCommandLineParser::process() ends the process
// itself. Values it cannot read as numbers do not stop the start; they fall back as described at
// each one below.
Options parseOptions(const QGuiApplication& app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Tessara诊所 — the doctor's app"));
    parser.addHelpOption();
    const QCommandLineOption server(QStringLiteral("server"),
                                    QStringLiteral("Data server host, e.g. http://127.0.0.1:8642"),
                                    QStringLiteral("BASE_URL"));
    const QCommandLineOption stat(QStringLiteral("stat-url"), QStringLiteral("Statistics page host"),
                                  QStringLiteral("URL"));
    const QCommandLineOption reg(QStringLiteral("register-url"), QStringLiteral("Registration page host"),
                                 QStringLiteral("URL"));
    const QCommandLineOption dataDir(QStringLiteral("data-dir"), QStringLiteral("Local store and caches"),
                                     QStringLiteral("DIR"));
    const QCommandLineOption size(QStringLiteral("size"), QStringLiteral("Portrait window in pixels (default 450x800)"),
                                  QStringLiteral("WxH"));
    const QCommandLineOption shot(QStringLiteral("screenshot"), QStringLiteral("Save the window's picture, then quit"),
                                  QStringLiteral("FILE"));
    const QCommandLineOption after(QStringLiteral("screenshot-after"),
                                   QStringLiteral("Milliseconds before the screenshot (default 4000)"),
                                   QStringLiteral("MS"));
    const QCommandLineOption tap(QStringLiteral("tap"),
                                 QStringLiteral("Tap the window at X,Y pixels MS after start (repeatable; for "
                                                "screenshots of deeper screens)"),
                                 QStringLiteral("X,Y@MS"));
    const QCommandLineOption refocus(QStringLiteral("refocus"),
                                     QStringLiteral("Take the focus from the window and give it back MS after start "
                                                    "(repeatable; as switching to another app and back does)"),
                                     QStringLiteral("MS"));
    const QCommandLineOption textScale(QStringLiteral("text-scale"),
                                       QStringLiteral("Text this many times its designed size, 1 to 2 (default: the "
                                                      "system's font size setting)"),
                                       QStringLiteral("FACTOR"));
    parser.addOptions({server, stat, reg, dataDir, size, shot, after, tap, refocus, textScale});
    parser.process(app);

    Options o;
    if (parser.isSet(server))
        o.server = parser.value(server);
    // The statistics and registration pages follow the data server unless given.
    o.statHost = parser.isSet(stat) ? parser.value(stat) : parser.isSet(server) ? o.server : o.statHost;
    // With --server A and --register-url B the statistics host becomes A and the registration host
    // B. With neither --server nor an option of its own, a host keeps its build setting.
    o.registerHost = parser.isSet(reg) ? parser.value(reg) : parser.isSet(server) ? o.server : o.registerHost;
    o.dataDir = parser.value(dataDir);
    // "600x900" splits into two positive numbers and is taken. "600", "0x900" and "axb" leave
    // 450x800 in place, because toInt() gives 0 for text that is not a number.
    const QStringList wh = parser.value(size).split(QLatin1Char('x'));
    if (wh.size() == 2 && wh[0].toInt() > 0 && wh[1].toInt() > 0)
        o.size = QSize(wh[0].toInt(), wh[1].toInt());
    o.screenshot = parser.value(shot);
    o.taps = parser.values(tap);
    // Negative delays and unreadable ones both become 0, which means as soon as the event loop
    // runs.
    for (const QString& ms : parser.values(refocus))
        o.refocusAfter.append(std::max(0, ms.toInt()));
    o.textScale = parser.isSet(textScale) ? TextScale::parse(parser.value(textScale)) : TextScale::fromSystem();
    // The check keeps the default of 4000: without it the missing option's empty value would read
    // as 0.
    if (parser.isSet(after))
        o.screenshotAfter = std::max(0, parser.value(after).toInt());
    return o;
}

// Without a file name no timer is started, so the app runs on normally and --screenshot-after has
// no effect.
void scheduleScreenshot(QQuickWindow* window, const Options& o)
{
    if (o.screenshot.isEmpty())
        return;
    // exit() only ends app.exec(), so main() still does its orderly teardown and then returns this
    // code: 0 when the picture was written, 1 when saving failed.
    QTimer::singleShot(o.screenshotAfter, window, [window, file = o.screenshot] {
        const bool saved = window->grabWindow().save(file);
        QCoreApplication::exit(saved ? 0 : 1);
    });
}

// `p` is in window coordinates and serves as both the local and the scene position; only the
// global one has to be worked out.
void sendMouse(QQuickWindow* window, QEvent::Type type, QPointF p)
{
    // Qt reports the buttons still down after the event: the left one for a press, none for a
    // release.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, p, p, window->mapToGlobal(p), Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &event);
}

void scheduleTaps(QQuickWindow* window, const Options& o)
{
    // "120,300@1500" taps at x 120, y 300 after 1.5 seconds. Signs, spaces and fractions do not
    // match, so such a tap is reported and skipped while the others still run.
    static const QRegularExpression form(QStringLiteral("^(\\d+),(\\d+)@(\\d+)$"));
    for (const QString& tap : o.taps) {
        const QRegularExpressionMatch m = form.match(tap);
        if (!m.hasMatch()) {
            qWarning("--tap %s: expected X,Y@MS", qPrintable(tap));
            continue;
        }
        const QPointF p(m.captured(1).toInt(), m.captured(2).toInt());
        // Press and release are delivered one after the other in a single callback, so this makes
        // a tap and cannot make a long press or a drag.
        QTimer::singleShot(m.captured(3).toInt(), window, [window, p] {
            sendMouse(window, QEvent::MouseButtonPress, p);
            sendMouse(window, QEvent::MouseButtonRelease, p);
        });
    }
}

// Takes a temporary so that callers can build the event in the call. That works because
// sendEvent() delivers before it returns and does not keep the event; postEvent() would need one
// on the heap.
void sendWindowEvent(QQuickWindow* window, QEvent&& event)
{
    QCoreApplication::sendEvent(window, &event);
}

// The window's side of an app switch, for scripted runs: it loses the focus and
// is deactivated, then gets both back, so each of its items is told again.
void scheduleRefocus(QQuickWindow* window, const Options& o)
{
    for (const int ms : o.refocusAfter)
        QTimer::singleShot(ms, window, [window] {
            sendWindowEvent(window, QFocusEvent(QEvent::FocusOut, Qt::ActiveWindowFocusReason));
            sendWindowEvent(window, QEvent(QEvent::WindowDeactivate));
            sendWindowEvent(window, QFocusEvent(QEvent::FocusIn, Qt::ActiveWindowFocusReason));
            sendWindowEvent(window, QEvent(QEvent::WindowActivate));
        });
}

// For the start-up benchmark: report the first frame and quit.
void exitOnFirstFrameWhenAsked(QQuickWindow* window)
{
    // A variable that is set but empty counts as not set.
    if (qEnvironmentVariableIsEmpty("TSR_EXIT_ON_FIRST_FRAME"))
        return;
    // The signal can come from Qt Quick's render thread. With the window as context the lambda is
    // run in the window's own thread, and the single-shot connection keeps later frames from
    // reporting again.
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [] {
            std::puts("first-frame");
            // Output to a pipe is buffered, so the line is pushed out now rather than when the
            // process has finished its teardown.
            std::fflush(stdout);
            QCoreApplication::exit(0);
        },
        Qt::SingleShotConnection);
}

// The desktop's gallery: the app's own sheet over every window.
std::function<void()> openPictureSheet(const QString& folder, MediaPicker::Done done)
{
    // The sheet may be gone before the caller uses the returned function; the QPointer is null by
    // then and the call does nothing.
    QPointer<PictureSheet> sheet = new PictureSheet(folder, GlobalConstant::myTopmostMc, std::move(done));
    return [sheet] {
        if (sheet)
            sheet->dismiss();
    };
}

} // namespace

int main(int argc, char** argv)
{
    // Stays ahead of the QGuiApplication, because Qt's web view module asks to be initialised
    // before that object exists.
    QtWebViewFactory::initializeBackend();
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("tessara-doctor"));
    QGuiApplication::setOrganizationName(QStringLiteral("Tessara"));
    const Options options = parseOptions(app);
    // The font system and the image decoders start up while the first screen is
    // built (after the options: --help ends the process on the spot).
    UiFont::prepareInBackground();
    // Set before Main builds the first screen, whose labels are measured as they are placed.
    TextScale::setFactor(options.textScale);
    ImageDecoders::loadInBackground();

    // Has to come before the picture cache, which is built on LocalStore::dataDirectory(). The
    // text is empty when --data-dir is not given.
    LocalStore::setDataDirectory(options.dataDir);
    GlobalConstant::configure(options.server, options.statHost, options.registerHost);

    // These four are declared before the tuple that installs them, so at the end the slots let go
    // of them before they are destroyed.
    RealScheduler scheduler;
    QtHttp http;
    QtLiveSocket liveSocket;
    QtNetworkReachability reachability;
    // Installed until main returns, after the windows are gone.
    const std::tuple timeAndNetwork{Scheduler::slot.install(&scheduler), Http::slot.install(&http),
                                    LiveSocket::slot.install(&liveSocket),
                                    NetworkReachability::slot.install(&reachability)};
    // The picture engine goes in AppShutdown::run(), before this.
    PictureCache pictureCache(LocalStore::dataDirectory());
    // The engine does not own the factory, and Qt wants it set before the engine starts its work.
    QuickPrimitives::engine()->setNetworkAccessManagerFactory(&pictureCache);

    QQuickWindow window;
    window.setTitle(GlobalConstant::APP_NAME);
    // Fills the window wherever the stage has not drawn yet.
    window.setColor(Theme::BrandDark);
    // Before the stage: frame ticks move the nodes its before-frame listeners look at.
    scheduler.followFramesOf(&window);
    QtApplication::showMainWindow(window, options.size);
    Stage stage(&window);

    // Declared after the stage and therefore destroyed before it, which is why the stage's
    // children are removed by hand once the loop has ended.
    QtApplication application;
    QtSystemBrowser browser;
    QtShareKit shareKit;
    QtClipboard clipboard;
    QtMediaPicker pictures(&window);
    // Only handed over here. The function looks up GlobalConstant::myTopmostMc when it is called,
    // so it can be set before Main exists.
    pictures.setDesktopSheet(openPictureSheet);
    QtCamera camera;
    QtWebViewFactory webViews;
    QtNativeTextFieldFactory textFields;
    QtSoftKeyboard keyboard;
    KeychainCredentialStore credentials;
    QtVoiceDevices voiceDevices;
    const std::tuple services{
        Application::slot.install(&application),  SystemBrowser::slot.install(&browser),
        ShareKit::slot.install(&shareKit),        Clipboard::slot.install(&clipboard),
        MediaPicker::slot.install(&pictures),     Camera::slot.install(&camera),
        WebViewFactory::slot.install(&webViews),  NativeTextFieldFactory::slot.install(&textFields),
        SoftKeyboard::slot.install(&keyboard),    CredentialStore::slot.install(&credentials),
        VoiceDevices::slot.install(&voiceDevices)};

    Pages::registerAll();
    Main entry;
    // Making a web view takes longer than a frame: the start report waits for the frame
    // after the first, which completes the opening screen.
    AfterFrame::first(stage.lifetime(), [&webViews, &stage] {
        AfterFrame::next(stage.lifetime(), [&webViews, &stage] {
            // The zero timer lets the frame's own handling finish first, and the stage as context
            // drops the call if the stage is gone. The captured references point to locals of
            // main(), which outlive the event loop.
            QTimer::singleShot(0, &stage,
                               [&webViews, &stage] { GlobalConstant::attachStatWebView(webViews.create(&stage)); });
        });
    });
    // The delays of the scripted actions count from here, not from process start, and none fires
    // before app.exec(). The window is their context, so none can outlive it.
    scheduleScreenshot(&window, options);
    scheduleTaps(&window, options);
    scheduleRefocus(&window, options);
    exitOnFirstFrameWhenAsked(&window);
    const int code = app.exec();
    // Windows release themselves through the adapters: let them go while those still exist.
    stage.removeChildren();
    // Runs while pictureCache still exists, since the picture engine that goes here holds it as
    // its network factory.
    AppShutdown::run();
    return code;
}
