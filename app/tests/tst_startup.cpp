#include "AppFixture.h"
#include "DataServerProcess.h"
#include "DemoSession.h"
#include "FakeApplication.h"
#include "RecordingSystemBrowser.h"
#include "RecordingWebView.h"
#include "RecordingWebViewFactory.h"
#include "ScriptedHttpServer.h"

#include "Main.h"
#include "display/Label.h"
#include "display/TouchArea.h"
#include "loading/LoadingInfoMC.h"
#include "login/LoginWin.h"
#include "login/RememberedSignIn.h"
#include "main/ActionOpenning.h"
#include "main/MainBackground.h"
#include "main/MainForm.h"
#include "static/CommonInfoBall.h"
#include "static/GetNetData.h"
#include "static/GlobalConstant.h"
#include "static/theme/Theme.h"
#include "store/LocalStore.h"
#include "win/ConfirmWin.h"
#include "win/ContentWin.h"
#include "win/FooterWin.h"
#include "win/NotificationConfirmWin.h"
#include "win/topmostWin/TopmostMc.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString OPENING = QStringLiteral("/quorina/loadopenning_doctor.php");

// Builds the server's answer to the opening request. Android and iOS members carry different
// values (a7 and i9, apk and ipa), so a test can tell which set was taken. The notice text is
// present even when `isload` is 1, so showing it has to depend on the flag and not on the text.
// The iOS version is fixed at 1.1.3; just the Android one varies.
QByteArray openingReply(const QString& androidVersion, bool isload = true,
                        const QString& apk = QStringLiteral("http://127.0.0.1:9/tessara.apk"))
{
    const QJsonObject reply{
        {"result", 1},
        {"msg", ""},
        {"isload", isload ? 1 : 0},
        {"server_notification", QStringLiteral("系统维护中，暂停服务")},
        {"agreementurl", "http://127.0.0.1:9/agreement.html"},
        {"contacturl", "http://127.0.0.1:9/contact.html"},
        {"androidsource", "a7"},
        {"iossource", "i9"},
        {"version_android", androidVersion},
        {"version_ios", "1.1.3"},
        {"apk", apk},
        {"ipa", "http://127.0.0.1:9/tessara.ipa"},
    };
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

// A scripted session of the real program, in milliseconds after its start: the
// opening waits three seconds and the remembered sign-in follows, then one tap
// per tab, the window's focus taken and given back, and a picture that ends the
// run. The instrumented build runs slower.
#ifdef TSR_SANITIZED_BUILD
constexpr int SESSION_PACE = 2;
#else
constexpr int SESSION_PACE = 1;
#endif
constexpr int FIRST_TAB_MS = 8000 * SESSION_PACE;
// Gap between two scripted actions. It has to leave a tab time to open and report to the
// statistics page before the next tap lands.
constexpr int STEP_MS = 2000 * SESSION_PACE;
// Design units are pixels at this size.
const QSize SESSION_WINDOW(GlobalConstant::MAIN_WIDTH, 1280);

// One scripted tap and the trace it must leave. The query is a plain C string so that the table
// below can be constexpr.
struct TabVisit {
    // Position of the tab in the footer counted from the left, starting at 0, which is how tabTap
    // turns it into a coordinate.
    int page;
    const char* statQuery; // what the statistics page is loaded with for it
};
// Home last: the sign-in opens on it, so tapped last it is a switch as well.
constexpr std::array<TabVisit, FooterWin::TAB_COUNT> SESSION_TABS{{
    {ContentWin::COLUMN_PAGE, "column=Article"},
    {ContentWin::REPLY_PAGE, "column=Consult"},
    {ContentWin::VIDEO_PAGE, "column=Booking"},
    {ContentWin::PERSONAL_PAGE, "column=Personal"},
    {ContentWin::HOME_PAGE, "column=Remind"},
}};

// Formats one tap as "x,y@ms", aimed at the middle of the tab: page 2 gives x = 2.5 tab widths,
// and y lies half a footer height above the bottom edge. No scaling is applied, which holds only
// while the window keeps its design width.
QString tabTap(int page, int ms)
{
    const int x = int((page + 0.5) * FooterWin::TAB_WIDTH);
    const int y = int(SESSION_WINDOW.height() - Theme::FooterHeight / 2);
    return QStringLiteral("%1,%2@%3").arg(x).arg(y).arg(ms);
}

// Lays the session out on one time line. With a first tab at 8000, steps of 2000 and five tabs,
// the taps fall at 8000, 10000, 12000, 14000 and 16000, the focus change at 18000 and the picture
// at 20000. sessionMs repeats this sum, so a step added here must be added there too.
QStringList sessionArguments(const QString& server, const QString& dataDir, const QString& picture, int firstTabMs)
{
    QStringList args{"--server",   server,
                     "--data-dir", dataDir,
                     "--size",     QStringLiteral("%1x%2").arg(SESSION_WINDOW.width()).arg(SESSION_WINDOW.height())};
    int at = firstTabMs;
    for (const TabVisit& tab : SESSION_TABS) {
        args << "--tap" << tabTap(tab.page, at);
        // After the last tap this already points one step further, which is the moment the focus
        // change uses.
        at += STEP_MS;
    }
    args << "--refocus" << QString::number(at);
    args << "--screenshot" << picture << "--screenshot-after" << QString::number(at + STEP_MS);
    return args;
}

// Time at which the closing picture is due: one step per tab plus one between the focus change and
// the picture, so 8000 + 6 × 2000 = 20000 with five tabs. runSession builds its time limit on it.
int sessionMs(int firstTabMs)
{
    return firstTabMs + (FooterWin::TAB_COUNT + 1) * STEP_MS;
}

// A sanitizer's report in `output` from its first line on; empty when there is none.
QString sanitizerReport(const QString& output)
{
    static const QRegularExpression report(QStringLiteral("runtime error|ERROR: AddressSanitizer|LeakSanitizer"));
    const qsizetype at = output.indexOf(report);
    // Steps back to the start of the line holding the match. With no line break before it,
    // lastIndexOf gives -1 and the cut begins at 0. The length is capped at 6000 characters to
    // keep the failure message readable.
    return at < 0 ? QString() : output.mid(output.lastIndexOf(QLatin1Char('\n'), at) + 1, 6000);
}

// Searches from the last child backwards, because later children lie above earlier ones. Only
// direct children of `root` are looked at, so a window nested deeper yields nullptr, just as an
// absent one does.
template <typename T> T* topmostOf(Node* root)
{
    for (int i = root->numChildren() - 1; i >= 0; --i)
        if (auto* found = qobject_cast<T*>(root->childAt(i)))
            return found;
    return nullptr;
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    // Each part is weighted by a power of ten that depends on how many parts follow: the last
    // counts ×10, the one before ×100. "1.1.4" is 1000 + 100 + 40 = 1140. The number of parts
    // therefore changes the size of the result, and the sum is kept modulo 2^32.
    void versionValue_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<quint32>("value");
        QTest::newRow("1.1.4") << "1.1.4" << 1140u;
        QTest::newRow("1.1.5") << "1.1.5" << 1150u;
        QTest::newRow("2.0.0") << "2.0.0" << 2000u;
        QTest::newRow("1.2") << "1.2" << 120u;
        // Parts are not limited to one digit, so 10 × 10 carries into the next place: 1000 + 100 +
        // 100 equals the 1000 + 200 + 0 of "1.2.0" in the row below.
        QTest::newRow("1.1.10") << "1.1.10" << 1200u;
        QTest::newRow("1.2.0") << "1.2.0" << 1200u;
        QTest::newRow("1.1.4.1") << "1.1.4.1" << 11410u;
        // The unreadable part is the last one, so nothing is added after the reset. In the next
        // row the 1000 from the first part is dropped at "x", and 4 × 10 is added afterwards.
        QTest::newRow("not a number resets the sum") << "1.1.4b" << 0u;
        QTest::newRow("later parts still add") << "1.x.4" << 40u;
        QTest::newRow("empty part counts 0") << "1..4" << 1040u;
        QTest::newRow("one part wraps at 2^32") << "429496730" << 4u;       // 4294967300
        QTest::newRow("the sum wraps when adding") << "1.429496729" << 94u; // 100 + 4294967290
        // -1 × 10 is -10, which as an unsigned 32-bit value is 4294967296 - 10.
        QTest::newRow("negative part wraps") << "-1" << 4294967286u;
        QTest::newRow("fraction is cut") << "1.5e-2" << 100u; // 100 + 0.5
        // 0 × 10^400 has no value in a double; the later parts still add.
        QTest::newRow("term past the range of doubles") << QString("0.").repeated(399) + "5" << 50u;
    }

    void versionValue()
    {
        QFETCH(QString, version);
        QFETCH(quint32, value);
        QCOMPARE(Main::versionValue(version), value);
    }

    void updateOffered_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<bool>("newer");
        QTest::newRow("1.2 is not newer than 1.1.4") << "1.2" << false;
        QTest::newRow("1.1.4.1 is newer") << "1.1.4.1" << true;
        QTest::newRow("1.1.5 is newer") << "1.1.5" << true;
        QTest::newRow("same version") << "1.1.4" << false;
        QTest::newRow("1.1.4b is not newer") << "1.1.4b" << false;
    }

    void updateOffered()
    {
        QFETCH(QString, server);
        QFETCH(bool, newer);
        QCOMPARE(Main::isNewerVersion(server, QStringLiteral("1.1.4")), newer);
        // Both sides come to 1200, and equal values must not count as newer.
        QVERIFY(!Main::isNewerVersion(QStringLiteral("1.1.10"), QStringLiteral("1.2.0")));
    }

    // The match ignores case and looks for iPhone before Android. A description with neither
    // returns the default passed as second argument, here Android.
    void systemDetection_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("expected");
        QTest::newRow("iPhone") << "iPhone OS 17.2"
                                << "IOS";
        QTest::newRow("Android") << "Android 14 (linux)"
                                 << "Android";
        QTest::newRow("lower case") << "android 9"
                                    << "Android";
        QTest::newRow("neither keeps the default") << "Debian GNU/Linux 12 (bookworm) linux"
                                                   << "Android";
        QTest::newRow("iPhone wins over Android") << "IPHONE ANDROID"
                                                  << "IOS";
    }

    void systemDetection()
    {
        QFETCH(QString, description);
        QFETCH(QString, expected);
        QCOMPARE(Main::detectSystem(description, GlobalConstant::OS_ANDROID), expected);
    }

    // Runs before each test and each data row. Main is deliberately not created here: a test first
    // scripts the reply and sets the system description, and then calls startMain.
    void init()
    {
        m_f = std::make_unique<AppFixture>(QSize(720, 1280));
        m_server = std::make_unique<ScriptedHttpServer>();
        // All three base addresses lead to the same local server, so no request leaves the machine
        // and one list of received requests holds them together.
        GlobalConstant::configure(m_server->baseUrl(), m_server->baseUrl(), m_server->baseUrl());
        GlobalConstant::myStatWebView = m_f->webViews().create(m_f->stage());
    }

    // Takes things down in the reverse of the order they were built. Main goes first, while the
    // server it talks to and the stage and clock it uses still exist.
    void cleanup()
    {
        m_main.reset();
        m_server.reset();
        m_f.reset();
    }

    // Pins the delay to the millisecond: at 2999 nothing may have been sent, at 3000 the loading
    // overlay and the request must both appear.
    void nothingIsSentBeforeThreeSecondsThenAnEmptyPost()
    {
        m_server->json(OPENING, openingReply("1.1.4"));
        startMain();
        m_f->clock().advance(2999);
        // The clock is held still here, but sockets work in real time, so a request sent too early
        // needs these 300 ms to reach the server and be noticed.
        QVERIFY(!AppFixture::waitFor([&] { return !m_server->received().isEmpty(); }, 300));
        QVERIFY(!topmostOf<LoadingInfoMC>(m_f->stage()));
        m_f->clock().advance(1);
        QVERIFY(topmostOf<LoadingInfoMC>(m_f->stage()));
        QVERIFY(AppFixture::waitFor([&] { return !m_server->received().isEmpty(); }));
        const ScriptedHttpServer::Request& r = m_server->received().first();
        QCOMPARE(r.method, QByteArray("POST"));
        QVERIFY(r.body.isEmpty());
        const QUrlQuery query(QUrl(QString::fromLatin1(r.target)));
        const double rand = query.queryItemValue(QStringLiteral("rand")).toDouble();
        QVERIFY(query.hasQueryItem(QStringLiteral("rand")) && rand >= 0 && rand < 1);
    }

    // The clock is never advanced, so the report has to go out while Main is constructed and
    // cannot depend on the opening reply. The Debian description names neither phone system, hence
    // os=Android.
    void startReportsVersionMarketAndSystem()
    {
        m_f->app().setOsDescription(QStringLiteral("Debian GNU/Linux 12"));
        startMain();
        auto* stat = qobject_cast<RecordingWebView*>(GlobalConstant::myStatWebView.data());
        QVERIFY(stat);
        QCOMPARE(stat->loads().last().toString(),
                 m_server->baseUrl() + QStringLiteral("/Statistics/Lumora.html?version=1.1.4&market=myapp&os=Android"));
        // An empty viewport: the statistics page is loaded for its query alone and takes up no
        // room on screen.
        QCOMPARE(stat->viewport(), QRect(0, 0, 0, 0));
    }

    // The scale is the screen width divided by the design width of 720: 1080 / 720 = 1.5. Height
    // has no part in it.
    void scaleFollowsTheScreenWidth_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<double>("scale");
        QTest::newRow("1080 pixels") << QSize(1080, 1920) << 1.5;
        QTest::newRow("480 pixels") << QSize(480, 854) << 480.0 / 720.0;
        QTest::newRow("720 pixels") << QSize(720, 1280) << 1.0;
    }

    void scaleFollowsTheScreenWidth()
    {
        QFETCH(QSize, screen);
        QFETCH(double, scale);
        // Assigning a new one directly would construct it before the old one was destroyed, and
        // both would exist for a moment.
        m_f.reset(); // one fixture at a time: each installs the platform doubles
        m_f = std::make_unique<AppFixture>(screen);
        GlobalConstant::configure(m_server->baseUrl(), m_server->baseUrl(), m_server->baseUrl());
        // These statics keep their values from earlier tests and rows. Zeroing them makes sure
        // that the values compared below were set by this start.
        GlobalConstant::myStageWidth = GlobalConstant::myStageHeight = 0;
        GlobalConstant::myScale = 0;
        startMain();
        QCOMPARE(GlobalConstant::myStageWidth, screen.width());
        QCOMPARE(GlobalConstant::myStageHeight, screen.height());
        QCOMPARE(GlobalConstant::myScale, scale);
    }

    // Checks the stacking order of the layers that exist once the opening reply is in: backdrop,
    // frame, login window, topmost layer.
    void signInPhaseIsBuiltBottomUp()
    {
        m_server->json(OPENING, openingReply("1.1.4"));
        startMain();
        m_f->clock().advance(3000);
        QVERIFY(AppFixture::waitFor([] { return GlobalConstant::myMainBg != nullptr; }));
        const QList<Node*>& layers = m_f->stage()->children();
        const qsizetype backdrop = layers.indexOf(GlobalConstant::myMainBg.data());
        const qsizetype frame = layers.indexOf(GlobalConstant::myMainForm.data());
        const qsizetype login = layers.indexOf(GlobalConstant::myLoginWin.data());
        const qsizetype topmost = layers.indexOf(GlobalConstant::myTopmostMc.data());
        QVERIFY(backdrop >= 0);
        // indexOf gives -1 for a node that is not on the stage. As the backdrop is known to be at
        // 0 or above, the rising chain also proves that the other three are present.
        QVERIFY(backdrop < frame && frame < login && login < topmost);
        // The frame waits outside the screen to the right.
        QCOMPARE(GlobalConstant::myMainForm->x(), double(GlobalConstant::myStageWidth));
    }

    // With no view at the start, the report has to be kept and then loaded when a view is
    // attached, exactly once.
    void startReportWaitsForALateView()
    {
        GlobalConstant::myStatWebView = nullptr;
        startMain();
        WebView* view = m_f->webViews().create(m_f->stage());
        GlobalConstant::attachStatWebView(view);
        auto* stat = qobject_cast<RecordingWebView*>(view);
        QCOMPARE(stat->loads().size(), 1);
        QVERIFY(stat->loads().first().toString().endsWith(QStringLiteral("?version=1.1.4&market=myapp&os=Android")));
        // Later queries go straight to the view.
        GlobalConstant::statWeb(QStringLiteral("?column=Remind"));
        QCOMPARE(stat->loads().size(), 2);
    }

    // Members of another type than text or number count as absent: defaults stay, nothing reads as "".
    void wrongTypedOpeningMembersKeepTheirDefaults()
    {
        QJsonObject reply = QJsonDocument::fromJson(openingReply("1.1.4")).object();
        reply.insert("androidsource", QJsonObject{{"code", "a7"}});
        reply.insert("version_android", true);
        reply.insert("apk", QJsonArray{"http://127.0.0.1:9/tessara.apk"});
        reply.insert("agreementurl", QJsonValue::Null);
        // Selects the Android members, which are the ones spoiled above. On an iPhone description
        // the source, version and link would come from other members and the test would prove
        // little.
        m_f->app().setOsDescription(QStringLiteral("Android 14"));
        // A marker unlike anything in the reply: it survives only if the wrongly typed member is
        // ignored and not written as text.
        GlobalConstant::mySource = QStringLiteral("before");
        const QString version = GlobalConstant::newVersion;
        m_server->json(OPENING, QJsonDocument(reply).toJson(QJsonDocument::Compact));
        startMain();
        m_f->clock().advance(3000);
        QVERIFY(AppFixture::waitFor([] { return GlobalConstant::myMainBg != nullptr; }));
        QCOMPARE(GlobalConstant::mySource, QStringLiteral("before"));
        QCOMPARE(GlobalConstant::newVersion, version);
        QCOMPARE(GlobalConstant::downloadVersion, QString());
        QCOMPARE(GlobalConstant::nAgreementURL, QString());
        // The one well-formed address is still taken, so a bad member is skipped by itself and
        // does not discard the reply.
        QCOMPARE(GlobalConstant::nContactUrl, QStringLiteral("http://127.0.0.1:9/contact.html"));
    }

    // Neither version here exceeds the running 1.1.4 (1140 for Android, 1130 for iPhone), so no
    // update question comes between the reply and the main screen.
    void repliedValuesFollowTheSystem_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("link");
        QTest::newRow("Android phone") << "Android 14"
                                       << "a7"
                                       << "1.1.4"
                                       << "http://127.0.0.1:9/tessara.apk";
        QTest::newRow("iPhone") << "iPhone OS 17"
                                << "i9"
                                << "1.1.3"
                                << "http://127.0.0.1:9/tessara.ipa";
        QTest::newRow("other system uses Android values") << "Linux"
                                                          << "a7"
                                                          << "1.1.4"
                                                          << "http://127.0.0.1:9/tessara.apk";
    }

    void repliedValuesFollowTheSystem()
    {
        QFETCH(QString, description);
        QFETCH(QString, source);
        QFETCH(QString, version);
        QFETCH(QString, link);
        m_f->app().setOsDescription(description);
        m_server->json(OPENING, openingReply("1.1.4"));
        startMain();
        m_f->clock().advance(3000);
        QVERIFY(AppFixture::waitFor([] { return GlobalConstant::myMainBg != nullptr; }));
        QCOMPARE(GlobalConstant::mySource, source);
        QCOMPARE(GlobalConstant::newVersion, version);
        QCOMPARE(GlobalConstant::downloadVersion, link);
        QCOMPARE(GlobalConstant::nAgreementURL, QStringLiteral("http://127.0.0.1:9/agreement.html"));
        QCOMPARE(GlobalConstant::nContactUrl, QStringLiteral("http://127.0.0.1:9/contact.html"));
        // The opening screen fades out and goes.
        m_f->clock().advance(600);
        QVERIFY(!topmostOf<ActionOpenning>(m_f->stage()));
    }

    // `isload` 0 halts the start: the notice lies over the opening screen, OK asks the application
    // to exit once, and the backdrop is not built.
    void noticeStopsTheAppOnOk()
    {
        m_server->json(OPENING, openingReply("1.1.4", false));
        startMain();
        m_f->clock().advance(3000);
        QVERIFY(AppFixture::waitFor([&] { return topmostOf<NotificationConfirmWin>(m_f->stage()) != nullptr; }));
        NotificationConfirmWin* notice = topmostOf<NotificationConfirmWin>(m_f->stage());
        QCOMPARE(notice->message(), QStringLiteral("系统维护中，暂停服务"));
        QVERIFY(topmostOf<ActionOpenning>(m_f->stage()));
        m_f->click(notice->mConfirmOK());
        QCOMPARE(m_f->app().exitCalls(), 1);
        QVERIFY(!GlobalConstant::myMainBg);
    }

    // Web links open on each kind of device, while store links open only if the device lists their
    // scheme. `storeSchemes` plays the device here: empty for a desktop, "market" for Android, the
    // two itms schemes for iOS. Other schemes and an empty link are refused everywhere.
    void updateOkOpensTheLinkAndContinues_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QStringList>("storeSchemes");
        QTest::addColumn<bool>("opens");
        const QStringList desktop;
        const QStringList android{"market"};
        const QStringList ios{"itms-apps", "itms-services"};
        QTest::newRow("http") << "http://127.0.0.1:9/tessara.apk" << desktop << true;
        QTest::newRow("https on a phone") << "https://127.0.0.1:9/tessara.apk" << android << true;
        QTest::newRow("market on Android") << "market://details?id=org.tessara.doctor" << android << true;
        QTest::newRow("itms-apps on iOS") << "itms-apps://apps.example.org/app/id1234" << ios << true;
        QTest::newRow("itms-services on iOS")
            << "itms-services://?action=download-manifest&url=https://127.0.0.1:9/m.plist" << ios << true;
        QTest::newRow("market on a desktop") << "market://details?id=org.tessara.doctor" << desktop << false;
        QTest::newRow("itms-apps on Android") << "itms-apps://apps.example.org/app/id1234" << android << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << android << false;
        QTest::newRow("file") << "file:///etc/passwd" << ios << false;
        QTest::newRow("empty") << "" << android << false;
    }
    void updateOkOpensTheLinkAndContinues()
    {
        QFETCH(QString, link);
        QFETCH(QStringList, storeSchemes);
        QFETCH(bool, opens);
        m_f->browser().setStoreSchemes(storeSchemes);
        // 1.1.5 counts 1150 against the running 1140, which brings up the question. The link under
        // test travels in the Android member in every row, the itms ones included.
        m_server->json(OPENING, openingReply("1.1.5", true, link));
        startMain();
        m_f->clock().advance(3000);
        QVERIFY(AppFixture::waitFor([] { return GlobalConstant::myConfirmWin != nullptr; }));
        ConfirmWin* question = GlobalConstant::myConfirmWin;
        QCOMPARE(question->message(), QStringLiteral("发现新版本可以升级，请点击确认下载新版本，或点击取消继续使用"));
        // While the question is open the start stands still; the main screen is built only after
        // an answer.
        QVERIFY(!GlobalConstant::myMainBg);
        m_f->click(question->mConfirmOK());
        const QList<QUrl> sent{QUrl(link)};
        QCOMPARE(m_f->browser().opened(), opens ? sent : QList<QUrl>{});
        // The browser double notes refused links separately, so a link that was turned down can be
        // told from one that was never passed on.
        QCOMPARE(m_f->browser().refused(), opens ? QList<QUrl>{} : sent);
        // Checked straight after the click with no waiting: the start continues within the click
        // itself, whether or not the link opened.
        QVERIFY(GlobalConstant::myMainBg);
        QVERIFY(GlobalConstant::myMainForm);
        QVERIFY(GlobalConstant::myLoginWin);
        // A link that cannot be opened is said so, over the login screen.
        CommonInfoBall* toast = GlobalConstant::myComInfoBall;
        QCOMPARE(toast != nullptr, !opens);
        if (toast) {
            QCOMPARE(toast->infoTxt->text(), QStringLiteral("无法打开下载链接"));
            QCOMPARE(m_f->stage()->children().last(), toast);
        }
    }

    // 2.0.0 counts 2000 against 1140, so the question appears. Declining goes on to the main
    // screen and leaves the browser untouched.
    void updateCancelContinuesWithoutTheLink()
    {
        m_server->json(OPENING, openingReply("2.0.0"));
        startMain();
        m_f->clock().advance(3000);
        QVERIFY(AppFixture::waitFor([] { return GlobalConstant::myConfirmWin != nullptr; }));
        m_f->click(GlobalConstant::myConfirmWin->mConfirmCancel());
        QVERIFY(m_f->browser().opened().isEmpty());
        QVERIFY(GlobalConstant::myMainBg);
    }

    // An HTTP error leads to the restart question with the opening screen still beneath it. OK
    // sends the request again, and a good second reply then lets the start go through.
    void failureAsksAndOkResendsWithTheOverlay()
    {
        m_server->script(OPENING, {ScriptedHttpServer::Kind::Reply, "<html>502</html>", "text/html", 502});
        startMain();
        m_f->clock().advance(3000);
        QVERIFY(AppFixture::waitFor([] { return GlobalConstant::myConfirmWin != nullptr; }));
        QCOMPARE(GlobalConstant::myConfirmWin->message(), QStringLiteral("初始化失败，请点击确定重新启动"));
        QVERIFY(topmostOf<ActionOpenning>(m_f->stage()));
        // A delay of -1 keeps the reply back until releaseHeld. Without that hold the answer could
        // arrive before the overlay had been looked at.
        m_server->json(OPENING, openingReply("1.1.4"), -1);
        m_f->click(GlobalConstant::myConfirmWin->mConfirmOK());
        QVERIFY(AppFixture::waitFor([&] { return m_server->received().size() == 2; }));
        QVERIFY(topmostOf<LoadingInfoMC>(m_f->stage()));
        m_server->releaseHeld();
        QVERIFY(AppFixture::waitFor([] { return GlobalConstant::myMainBg != nullptr; }));
    }

    void failureCancelQuits()
    {
        // The connection closes without a reply: the time-out reports it.
        m_server->script(OPENING, {ScriptedHttpServer::Kind::Close, {}, {}, 200});
        startMain();
        m_f->clock().advance(3000);
        // A separate step from the one above: the first advance sends the request, and this one
        // lets that request's own time-out run its full length.
        m_f->clock().advance(GetNetData::TIMEOUT_MS);
        QVERIFY(GlobalConstant::myComInfoBall);
        QCOMPARE(GlobalConstant::myComInfoBall->infoTxt->text(), QStringLiteral("网络超时，请稍后重试"));
        QVERIFY(GlobalConstant::myConfirmWin);
        m_f->click(GlobalConstant::myConfirmWin->mConfirmCancel());
        QCOMPARE(m_f->app().exitCalls(), 1);
    }

    // During the opening the key has to be taken by the program, yet must neither bring up a
    // question nor quit.
    void backKeyDoesNothingWhileOpening()
    {
        startMain();
        QVERIFY(m_f->app().pressBack());
        QVERIFY(!GlobalConstant::myConfirmWin);
        QCOMPARE(m_f->app().exitCalls(), 0);
    }

    void activationKeepsTheScreenAwake()
    {
        startMain();
        m_f->app().activate();
        QCOMPARE(m_f->app().keepAwakeCalls(), QList<bool>{true});
    }

    // The real program, for what only a whole process shows: it ends cleanly
    // when the options end it before any window (workers it starts included).
    void optionsThatEndTheProgramEndItCleanly_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("help") << "--help" << 0;
        QTest::newRow("unknown option") << "--no-such-option" << 1;
    }
    void optionsThatEndTheProgramEndItCleanly()
    {
        QFETCH(QString, option);
        QFETCH(int, exitCode);
        // An exit racing a worker failed about every other time: a few runs show it.
        for (int run = 0; run < 5; ++run) {
            // A new process object per run, so that no exit state carries over from the run
            // before.
            QProcess app;
            app.start(QStringLiteral(TSR_APP_BIN), {option});
            QVERIFY(app.waitForFinished(20000));
            // Checked ahead of the code, because the exit code means nothing after a crash.
            QCOMPARE(app.exitStatus(), QProcess::NormalExit);
            QCOMPARE(app.exitCode(), exitCode);
        }
    }

    // The real program as a doctor uses it, against the reference server: the
    // remembered sign-in, every tab, an app switch (the hidden statistics page's
    // items are told of it too), quit. Instrumented, the run must end without a report.
    void aSessionRunsAndEndsCleanly()
    {
        DataServerProcess server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        // The taps are timed from the program's start: on a machine so busy that the
        // profile had not arrived a second before the first of them, the run tells
        // nothing and goes again with more time.
        for (int pace = 1;; ++pace) {
            const int firstTabMs = FIRST_TAB_MS * pace;
            // The journal outlives a run. Left in place, the profile request of an earlier attempt
            // would be found at once and make a late sign-in look early.
            server.clearJournal();
            const SessionRun run = runSession(server, firstTabMs);
            // A run that had to be stopped is a failure and not a reason to try again; only a late
            // profile earns another attempt.
            QVERIFY2(run.finished, qPrintable(run.errors.right(6000)));
#ifdef TSR_SANITIZED_BUILD
            // Looked at before the exit status, so that a failure shows the report itself and not
            // just the exit code that follows from it.
            const QString report = sanitizerReport(run.errors);
            QVERIFY2(report.isEmpty(), qPrintable(report));
#endif
            QCOMPARE(run.exitStatus, QProcess::NormalExit);
            QVERIFY2(run.exitCode == 0, qPrintable(run.errors.right(6000)));
            // At normal pace the profile must be seen before 7000 ms for a first tap at 8000. The
            // next attempts put that tap at 16000 and 24000, and a third late one fails the test.
            // A profile never asked for (-1) also counts as late.
            if (run.profileAtMs >= 0 && run.profileAtMs < firstTabMs - 1000)
                break;
            QVERIFY2(pace < 3,
                     qPrintable(QStringLiteral("no profile %1 ms before the first tap, three times").arg(1000)));
            qWarning("the profile came %lld ms after start, too late for a tap at %d ms: again", run.profileAtMs,
                     firstTabMs);
        }

        // Signed in: the profile was asked for with the doctor's id from the reply.
        const DataServerProcess::Request sent = server.lastRequest(QStringLiteral("doctor_login.php"));
        QCOMPARE(sent.field(QStringLiteral("user")), DataServerProcess::demoUser());
        QVERIFY(!server.lastRequest(QStringLiteral("doctor_info.php")).field(QStringLiteral("did")).isEmpty());
        // Every tab was opened, as the statistics page recorded.
        QStringList visits;
        for (const TabVisit& tab : SESSION_TABS)
            visits << QString::fromLatin1(tab.statQuery);
        const QStringList queries = server.statQueries();
        // Compares only the tail of the list, since the start and the sign-in send queries of
        // their own before the taps. Order matters: it must be that of SESSION_TABS.
        QCOMPARE(queries.mid(queries.size() - visits.size()), visits);
    }

private:
    // What a run left behind, handed back for the test to judge. QVERIFY returns from the function
    // it stands in without a value, so it cannot be used inside runSession. The defaults describe
    // a failed run, so a field left unset cannot pass for success.
    struct SessionRun {
        bool finished = false;
        QProcess::ExitStatus exitStatus = QProcess::CrashExit;
        int exitCode = -1;
        QString errors;
        qint64 profileAtMs = -1; // when the server had the profile request, from the start; -1: never
    };

    // Runs the program through the scripted session on a fresh data directory, watching
    // the server for the moment the signed-in profile is asked for.
    static SessionRun runSession(DataServerProcess& server, int firstTabMs)
    {
        // Declared before the process so that it is destroyed after it: the directory stays in
        // place for as long as the program may be using it.
        QTemporaryDir appData;
        // Has to be written before the program starts, since the session contains no typing and
        // relies on the remembered sign-in.
        rememberDemoSignIn(appData.path());
        SessionRun run;
        QProcess app;
        QElapsedTimer clock;
        clock.start();
        app.start(QStringLiteral(TSR_APP_BIN),
                  sessionArguments(server.baseUrl(), appData.path(), appData.filePath("end.png"), firstTabMs));
        // A minute beyond the planned end, 80000 ms for a first tap at 8000, so that a slow
        // machine is not mistaken for a hang.
        const qint64 limit = sessionMs(firstTabMs) + 60000;
        // The wait doubles as the polling interval. The noted time can trail the real request by
        // about 200 ms, which at worst causes a needless repeat and never hides a late profile.
        while (!app.waitForFinished(200) && clock.elapsed() < limit) {
            if (run.profileAtMs < 0 && !server.lastRequest(QStringLiteral("doctor_info.php")).method.isEmpty())
                run.profileAtMs = clock.elapsed();
        }
        run.finished = app.state() == QProcess::NotRunning;
        if (!run.finished) {
            app.kill();
            // Waits for the killed process to be gone, so that its exit state and remaining error
            // output can be read below.
            app.waitForFinished();
        }
        // Catches a request that came in after the last poll. It is noted with the time the run
        // ended.
        if (run.profileAtMs < 0 && !server.lastRequest(QStringLiteral("doctor_info.php")).method.isEmpty())
            run.profileAtMs = clock.elapsed();
        run.exitStatus = app.exitStatus();
        run.exitCode = app.exitCode();
        run.errors = QString::fromLocal8Bit(app.readAllStandardError());
        return run;
    }

    // Called by each test once its replies and system description are in place, because
    // constructing Main starts the opening at once.
    void startMain()
    {
        m_main = std::make_unique<Main>();
    }

    // Declared in the order they are built. Members are destroyed in reverse, so Main would go
    // first even without cleanup.
    std::unique_ptr<AppFixture> m_f;
    std::unique_ptr<ScriptedHttpServer> m_server;
    std::unique_ptr<Main> m_main;
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
