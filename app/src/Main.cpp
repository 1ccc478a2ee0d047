#include "Main.h"

#include "display/AfterFrame.h"
#include "display/KeyboardNavigator.h"
#include "display/Stage.h"
#include "login/LoginWin.h"
#include "main/ActionOpenning.h"
#include "main/BackKeyRules.h"
#include "main/MainBackground.h"
#include "main/MainForm.h"
#include "net/Http.h"
#include "static/CommonInfoBall.h"
#include "static/GetNetData.h"
#include "static/GlobalConstant.h"
#include "static/net/Endpoints.h"
#include "static/theme/Theme.h"
#include "static/widgets/StageFill.h"
#include "system/Application.h"
#include "system/SystemBrowser.h"
#include "time/Timer.h"
#include "win/ConfirmWin.h"
#include "win/NotificationConfirmWin.h"
#include "win/topmostWin/TopmostMc.h"

#include <QStringList>

#include <cmath>

namespace {

const QString UPDATE_QUESTION = QStringLiteral("发现新版本可以升级，请点击确认下载新版本，或点击取消继续使用");
const QString OPENING_FAILED = QStringLiteral("初始化失败，请点击确定重新启动");
const QString DOWNLOAD_LINK_FAILED = QStringLiteral("无法打开下载链接");

} // namespace

Main::Main()
{
    GlobalConstant::myMain = this;
    Application* app = Application::instance();
    GlobalConstant::myOS = detectSystem(app->osDescription(), GlobalConstant::myOS);
    // The app's window fills the phone's screen, so its size is the resolution.
    GlobalConstant::myStage = Stage::instance();
    StageFill::trackStageSize(Stage::instance());
    // The keyboard's ring in the colour of calls to action: it shows on the teal bars and buttons too.
    if (KeyboardNavigator* keys = KeyboardNavigator::instance())
        keys->setRingColor(Theme::Accent);
    GlobalConstant::myScale = double(GlobalConstant::myStageWidth) / GlobalConstant::MAIN_WIDTH;
    new TopmostMc();
    m_startTimer.onTick = [this] { sendOpeningRequest(); };
    m_startTimer.start();
    m_opening = new ActionOpenning(GlobalConstant::myStage);
    // Long before the first sign-in: its device cookie spares it an address's lock-out. Not
    // in the first frame: the protected storage's first read loads its library and reaches
    // its service on this thread, which took several milliseconds of the start.
    AfterFrame::first(this, [] { Http::instance()->restoreDeviceCookie(QUrl(GlobalConstant::nLoginURL)); });
    connect(app, &Application::backKey, this, &Main::handleKeys);
    connect(app, &Application::activated, this, &Main::handleActivate);
    GlobalConstant::statWeb(QStringLiteral("?version=") + GlobalConstant::VERSION + QStringLiteral("&market=") +
                            GlobalConstant::myMarket + QStringLiteral("&os=") + GlobalConstant::myOS);
}

Main::~Main()
{
    // Another Main may have taken the global pointer since; only the one it still names clears it.
    if (GlobalConstant::myMain == this)
        GlobalConstant::myMain = nullptr;
}

void Main::sendOpeningRequest()
{
    Endpoints::opening(
        this, [this](const OpeningReply& reply) { onOpeningReply(reply); }, [this] { onOpeningFailed(); });
}

void Main::onOpeningReply(const OpeningReply& reply)
{
    if (!reply.loads) {
        NotificationConfirmWin::show(GlobalConstant::myStage, reply.serverNotice,
                                     [] { Application::instance()->exit(); });
        return;
    }
    GlobalConstant::nAgreementURL = reply.agreementUrl;
    GlobalConstant::nContactUrl = reply.contactUrl;
    storeSystemValues(reply);
    if (isNewerVersion(GlobalConstant::newVersion, GlobalConstant::VERSION))
        askForUpdate();
    else
        initLogin();
    if (m_opening) {
        m_opening->OpenningClose();
        m_opening = nullptr;
    }
}

void Main::storeSystemValues(const OpeningReply& reply)
{
    const bool ios = GlobalConstant::myOS == GlobalConstant::OS_IOS;
    // What the reply leaves out, or gives as neither text nor number, keeps its default: no source, no update.
    if (const auto& source = ios ? reply.iosSource : reply.androidSource)
        GlobalConstant::mySource = *source;
    if (const auto& version = ios ? reply.iosVersion : reply.androidVersion)
        GlobalConstant::newVersion = *version;
    GlobalConstant::downloadVersion = ios ? reply.ipa : reply.apk;
}

void Main::askForUpdate()
{
    // After the login screen, which would cover a toast shown before it.
    offerDownload([this] { initLogin(); });
}

void Main::offerDownload(const std::function<void()>& then)
{
    ConfirmWin::show(
        GlobalConstant::myStage, UPDATE_QUESTION,
        [then] {
            const bool opened = SystemBrowser::instance()->open(QUrl(GlobalConstant::downloadVersion));
            // The default argument is an empty function, and calling an empty std::function
            // throws.
            if (then)
                then();
            if (!opened)
                CommonInfoBall::show(DOWNLOAD_LINK_FAILED);
        },
        [then] {
            if (then)
                then();
        });
}

void Main::onOpeningFailed()
{
    // A retry goes out at once, without the opening delay, and a further failure asks again.
    ConfirmWin::show(
        GlobalConstant::myStage, OPENING_FAILED, [this] { sendOpeningRequest(); },
        [] { Application::instance()->exit(); });
}

void Main::initLogin()
{
    // Comes at start and after each sign-out: the last screen's background and
    // top-most layer (the opening's, or the signed-out frame's) make way, so
    // the root holds one of each, the layer above the login screen.
    if (MainBackground* old = GlobalConstant::myMainBg)
        old->removeFromParent();
    GlobalConstant::myMainBg = new MainBackground();
    GlobalConstant::myMainForm = new MainForm();
    // The main frame has to exist by now: with a remembered password the login screen's
    // constructor can already slide it in and send the login.
    new LoginWin();
    if (TopmostMc* old = GlobalConstant::myTopmostMc)
        old->removeFromParent();
    new TopmostMc();
}

void Main::handleKeys(BackKeyEvent* event)
{
    event->suppressDefault();
    BackKeyRules::apply();
}

void Main::handleActivate()
{
    Application::instance()->keepScreenAwake(true);
}

quint32 Main::versionValue(const QString& version)
{
    constexpr double WRAP = 4294967296.0;
    // "1.2.3" has n = 3 and adds 1 × 1000, 2 × 100 and 3 × 10, giving 1230. An empty text splits
    // into one empty part and gives 0.
    const QStringList parts = version.split(QLatin1Char('.'));
    const int n = int(parts.size());
    quint32 sum = 0;
    for (int i = 0; i < n; ++i) {
        const QString part = parts[i].trimmed();
        bool isNumber = true;
        const double p = part.isEmpty() ? 0.0 : part.toDouble(&isNumber);
        if (!isNumber || !std::isfinite(p)) {
            // Only what came before is lost; later parts still add up. "1.x.3" goes 1000, 0, 30.
            sum = 0;
            continue;
        }
        double v = std::trunc(double(sum) + p * std::pow(10.0, n - i));
        // Past the range of a double (over 308 parts) the term has no value to
        // wrap: it counts 0, as an unsigned 32-bit conversion of it gives.
        if (!std::isfinite(v))
            v = 0;
        // fmod keeps the sign of its first operand, so a negative sum is lifted by one WRAP to fit
        // the cast: "-1" gives -10, then 4294967286. Casting a double outside the range of quint32
        // would be undefined behaviour.
        v = std::fmod(v, WRAP);
        if (v < 0)
            v += WRAP;
        sum = quint32(v);
    }
    return sum;
}

bool Main::isNewerVersion(const QString& candidate, const QString& current)
{
    return versionValue(candidate) > versionValue(current);
}

QString Main::detectSystem(const QString& description, const QString& current)
{
    // Upper case makes the search ignore letter case. iPhone is tried first, so a description that
    // names both systems counts as iOS.
    const QString upper = description.toUpper();
    if (upper.contains(QLatin1String("IPHONE")))
        return GlobalConstant::OS_IOS;
    if (upper.contains(QLatin1String("ANDROID")))
        return GlobalConstant::OS_ANDROID;
    return current;
}
