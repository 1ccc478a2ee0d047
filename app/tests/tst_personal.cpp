/*
 * Drives the app's personal page through a simulated window, clock, browser and web view, and
 * checks what each entry leaves behind in the shared GlobalConstant values. Most cases build the
 * frame directly with openPersonal(); the sign-out case starts the app itself through
 * signInAutomatically() and talks to a data server process that is started once for the class.
 * Around each case init() and cleanup() build and take down the store, the page factories and the
 * fixture. Timers and slides move when a case advances the fixture's clock, while answers from a
 * server are awaited with waitFor(), so both kinds of waiting appear side by side.
 */
#include "AppFixture.h"
#include "AppSteps.h"
#include "DataServerProcess.h"
#include "DemoSession.h"
#include "ScriptedHttpServer.h"
#include "TemporaryLocalStore.h"

#include "Main.h"
#include "display/Frames.h"
#include "display/Label.h"
#include "display/TouchArea.h"
#include "login/LoginWin.h"
#include "login/RememberedSignIn.h"
#include "main/BackKeyRules.h"
#include "main/MainBackground.h"
#include "main/MainForm.h"
#include "net/DeviceCookieJar.h"
#include "net/Http.h"
#include "static/CommonInfoBall.h"
#include "static/GetNetData.h"
#include "static/GlobalConstant.h"
#include "static/net/LiveChannel.h"
#include "static/theme/Theme.h"
#include "store/LocalStore.h"
#include "win/BrowserWin.h"
#include "win/ConfirmWin.h"
#include "win/ContentWin.h"
#include "win/FooterWin.h"
#include "win/HeaderWin.h"
#include "win/content/MoreSettingsWin.h"
#include "win/content/Pages.h"
#include "win/content/PersonalWin.h"
#include "win/content/RemindAffairs.h"
#include "win/content/RemindTop.h"
#include "win/content/RemindWin.h"
#include "win/thirdWin/ThirdLayerWin.h"
#include "win/topmostWin/TopmostMc.h"

#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QUrlQuery>
#include <QtTest>

#include <functional>
#include <map>
#include <utility>

namespace {

// The same index picks the page in ContentWin and the tab in FooterWin::setFrameJump().
constexpr int PersonalPage = 4;
const QString UpdateQuestion = QStringLiteral("发现新版本可以升级，请点击确认下载新版本，或点击取消继续使用");
const QString LatestText = QStringLiteral("已经是最新版本");
const QString LinkFailedText = QStringLiteral("无法打开下载链接");

enum class Layer { Third, Topmost };
// FrameRemoved takes the whole main form away, while the other two close the settings page by
// itself and leave the frame standing.
enum class Closing { BackButton, BackKey, FrameRemoved };
// Late answers after 1000 ms, inside the 3000 ms the sign-out waits. Never lets that time run out
// first.
enum class Answer { Late, Never };

// Stands in for the column tab: records the list chosen.
class ColumnPage : public PageWin {
public:
    explicit ColumnPage(ContentWin* content)
    {
        // The page publishes itself here because the case reads it back from this pointer to see
        // its selections.
        GlobalConstant::myColumnWin = this;
        content->addChild(this);
    }
    void selectSubList(int marker, int list) override { selections.append({marker, list}); }
    // Kept in call order, marker first, so a repeated call shows up as well as a wrong pair.
    QList<QPair<int, int>> selections;
};

// Protected storage that answers a removal only when told, like a keychain behind an unlock prompt.
class HeldRemovalStore : public MemoryCredentialStore {
public:
    // Counts the request and keeps it instead of running it. There is room for one: a second
    // removal before answer() would replace the first, whose done would then never be called.
    void removePassword(const QString& account, WriteDone done) override
    {
        ++removals;
        // The account is captured as a copy, because the reference passed in need not outlive this
        // call.
        m_pending = [this, account, done = std::move(done)] { MemoryCredentialStore::removePassword(account, done); };
    }
    // The pending call is moved out before it runs, so it runs once and its callback may start a
    // new removal. A removal must be pending: calling an empty std::function throws.
    void answer() { std::exchange(m_pending, {})(); }
    int removals = 0;

private:
    std::function<void()> m_pending;
};

QString toastText()
{
    // With no toast on screen the result is an empty string, so comparing with QString() is how
    // the cases check that nothing was announced.
    const CommonInfoBall* toast = GlobalConstant::myComInfoBall;
    return toast ? toast->infoTxt->text() : QString();
}

// The frame numbers of the tabs from column to personal. Cases compare whole lists with each
// other, so they need not know which number means selected.
QList<int> footerLooks()
{
    const FooterWin* footer = GlobalConstant::myFooterWin;
    QList<int> looks;
    for (const Frames* tab : {footer->columnBn, footer->replyBn, footer->remindBn, footer->videoBn, footer->personalBn})
        looks.append(tab->currentFrame());
    return looks;
}

bool showsText(const Node* node, const QString& text)
{
    // Matches the whole text of a label, not a part of it. Visibility is not looked at, so a
    // hidden label counts too.
    if (auto* label = qobject_cast<const Label*>(node); label && label->text() == text)
        return true;
    // Goes depth first through the subtree and stops at the first match.
    for (const Node* child : node->children())
        if (showsText(child, text))
            return true;
    return false;
}

} // namespace

// addColumn() and QFETCH carry the enums in a QVariant, which needs them known as metatypes. The
// macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Layer)
Q_DECLARE_METATYPE(Closing)
Q_DECLARE_METATYPE(Answer)

class TestPersonal : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // One server process serves all the cases. If it does not start, Qt Test runs none of
        // them.
        m_server = std::make_unique<DataServerProcess>();
        QVERIFY2(m_server->start(), qPrintable(m_server->errorString()));
    }

    void init()
    {
        // The store comes before the fixture and, in cleanup(), goes after it, so the app has it
        // for its whole life.
        m_store = std::make_unique<TemporaryLocalStore>();
        Pages::registerAll();
        m_f = appOnServer(*m_server);
    }

    void cleanup()
    {
        // Takedown runs largely against the order of setup. Ending the waiting requests needs the
        // fixture, and Main has to go before the fixture it runs on. Clearing the factories also
        // drops one that a case registered itself. Qt Test calls this after a failed case too.
        endWaitingRequests(*m_f);
        m_main.reset();
        m_f.reset();
        clearPageFactories();
        m_store.reset();
    }

    void versionCheck_data()
    {
        QTest::addColumn<QString>("newVersion");
        QTest::addColumn<QString>("link");
        // Whether the question appears at all; opens then tells whether the browser accepts the
        // link once the question is confirmed.
        QTest::addColumn<bool>("offered");
        QTest::addColumn<bool>("opens");

        QTest::newRow("1.2.0 is newer, the link opens") << "1.2.0"
                                                        << "https://127.0.0.1/app.apk" << true << true;
        QTest::newRow("1.2.0 is newer, a refused link") << "1.2.0"
                                                        << "file:///etc/passwd" << true << false;
        // The empty link is still handed to the browser, which is expected to record it as
        // refused, just like the file link above.
        QTest::newRow("1.2.0 is newer, no link") << "1.2.0"
                                                 << "" << true << false;
        QTest::newRow("1.1.4 is the same") << "1.1.4"
                                           << "https://127.0.0.1/app.apk" << false << false;
        // A version with fewer parts weighs less, so 1.2 counts as older than the running 1.1.4
        // and the page reports the latest version.
        QTest::newRow("1.2 weighs 120 against 1140") << "1.2"
                                                     << "https://127.0.0.1/app.apk" << false << false;
    }

    void versionCheck()
    {
        QFETCH(QString, newVersion);
        QFETCH(QString, link);
        QFETCH(bool, offered);
        QFETCH(bool, opens);
        // The version and its link are put in place by hand before the page is built, so no server
        // answer is needed.
        GlobalConstant::newVersion = newVersion;
        GlobalConstant::downloadVersion = link;
        PersonalWin* page = openPersonal();

        m_f->click(page->verBn);

        ConfirmWin* question = GlobalConstant::myConfirmWin;
        QCOMPARE(bool(question), offered);
        // Without a newer version the press ends in a toast, and the browser must not have been
        // asked at all, neither with success nor without.
        if (!offered) {
            QCOMPARE(toastText(), LatestText);
            QVERIFY(m_f->browser().opened().isEmpty() && m_f->browser().refused().isEmpty());
            return;
        }
        QCOMPARE(question->message(), UpdateQuestion);
        QCOMPARE(toastText(), QString());
        m_f->click(question->mConfirmOK());
        QVERIFY(!GlobalConstant::myConfirmWin);
        const QList<QUrl> expected{QUrl(link)};
        QCOMPARE(m_f->browser().opened(), opens ? expected : QList<QUrl>());
        QCOMPARE(m_f->browser().refused(), opens ? QList<QUrl>() : expected);
        QCOMPARE(toastText(), opens ? QString() : LinkFailedText);
        // The page stays as it was: the question does not start a new sign-in.
        QCOMPARE(GlobalConstant::myPersonalWin.data(), page);
        QVERIFY(!GlobalConstant::myLoginWin);
    }

    void cancelledUpdateOpensNothing()
    {
        GlobalConstant::newVersion = QStringLiteral("1.2.0");
        GlobalConstant::downloadVersion = QStringLiteral("https://127.0.0.1/app.apk");
        PersonalWin* page = openPersonal();
        m_f->click(page->verBn);
        // Relies on 1.2.0 being newer than the running version; otherwise there would be no
        // question to press and this would dereference null.
        m_f->click(GlobalConstant::myConfirmWin->mConfirmCancel());
        QVERIFY(!GlobalConstant::myConfirmWin);
        QVERIFY(m_f->browser().opened().isEmpty());
        QCOMPARE(toastText(), QString());
    }

    void pageEntries_data()
    {
        // The name of a button member, since the page and its buttons do not exist yet when the
        // table is filled. The case looks the name up in a map.
        QTest::addColumn<QString>("button");
        QTest::addColumn<Layer>("layer");
        QTest::addColumn<bool>("control");
        QTest::addColumn<QString>("address");

        // {info} and {data} stand for the configured page addresses.
        QTest::newRow("my profile") << "myInfoBn" << Layer::Third << false << "{info}";
        // The id is "a&b 7#": & becomes %26, the space %20 and # becomes %23. Left as they are, &
        // would end the uuid value and # would start the fragment.
        QTest::newRow("statistics, id percent-encoded")
            << "sataBn" << Layer::Third << false << "{data}?uuid=a%26b%207%23";
        QTest::newRow("contact") << "callBn" << Layer::Third << false << QStringLiteral("http://127.0.0.1:9/contact");
        QTest::newRow("agreement") << "serviceBn" << Layer::Topmost << true
                                   << QStringLiteral("http://127.0.0.1:9/agreement");
        // An empty address still opens the browser window, but no web view is made for it.
        QTest::newRow("contact not received") << "callBn" << Layer::Third << false << QString();
    }

    void pageEntries()
    {
        QFETCH(QString, button);
        QFETCH(Layer, layer);
        QFETCH(bool, control);
        QFETCH(QString, address);
        // Qt Test fills the table before init() has set up the app for a row, so the table holds
        // placeholders and the configured addresses go in here.
        address.replace(QStringLiteral("{info}"), GlobalConstant::nInfoUrl);
        address.replace(QStringLiteral("{data}"), GlobalConstant::nDataUrl);
        GlobalConstant::myDoctorID = QStringLiteral("a&b 7#");
        // Set from the row for the contact button alone; this is how the last row gets its missing
        // address.
        GlobalConstant::nContactUrl = button == QLatin1String("callBn") ? address : QString();
        GlobalConstant::nAgreementURL = QStringLiteral("http://127.0.0.1:9/agreement");
        PersonalWin* page = openPersonal();
        // Built after openPersonal() because it holds pointers to that page's members. A name
        // missing from it makes at() throw.
        const std::map<QString, TouchArea*> buttons{{"myInfoBn", page->myInfoBn},
                                                    {"sataBn", page->sataBn},
                                                    {"callBn", page->callBn},
                                                    {"serviceBn", page->serviceBn}};

        m_f->click(buttons.at(button));

        BrowserWin* browser = GlobalConstant::myBrowserWin;
        QVERIFY(browser);
        // The casts give both arms of the conditional the common type Node*.
        Node* expectedLayer = layer == Layer::Third ? static_cast<Node*>(GlobalConstant::myThirdWin.data())
                                                    : static_cast<Node*>(GlobalConstant::myTopmostMc.data());
        QCOMPARE(browser->parentNode(), expectedLayer);
        QCOMPARE(browser->myControl, control);
        QCOMPARE(browser->bnReFresh->isActive(), control);
        // With no view created there is nothing to ask last() for, so this row ends here.
        if (address.isEmpty()) {
            QCOMPARE(m_f->webViews().created().size(), 0);
            return;
        }
        RecordingWebView* view = m_f->webViews().last();
        QVERIFY(view);
        // Comparing the whole list also rules out a second load of the same address.
        QCOMPARE(view->loads(), QList<QUrl>{QUrl(address)});
        if (button == QLatin1String("sataBn")) {
            const QUrlQuery query(view->loads().first());
            // A single query item shows that the & in the id did not split it. Unencoded, the
            // query would have read as uuid=a followed by another item.
            QCOMPARE(query.queryItems(QUrl::FullyDecoded).size(), 1);
            QCOMPARE(query.queryItemValue(QStringLiteral("uuid"), QUrl::FullyDecoded), GlobalConstant::myDoctorID);
        }
    }

    void columnEntryOpensTheBlogList()
    {
        // Registered after Pages::registerAll() in init() and before openPersonal(), so that page
        // 0 is made as the recording page.
        ContentWin::registerPage(0, [](ContentWin* content) { return new ColumnPage(content); });
        PersonalWin* page = openPersonal();
        // openPersonal() shows the page without pressing a footer tab, so the footer is put on the
        // personal tab by hand to have a state to compare with.
        GlobalConstant::myFooterWin->setFrameJump(PersonalPage);
        const QList<int> personalLooks = footerLooks();

        m_f->click(page->columnBn);

        QCOMPARE(GlobalConstant::myContentWin->myShowPageId, 0);
        QCOMPARE(GlobalConstant::myHeaderWin->titleTxt->text(), QStringLiteral("专栏管理"));
        QVERIFY(!page->isVisible());
        auto* column = static_cast<ColumnPage*>(GlobalConstant::myColumnWin.data());
        // Exactly one selection, marker 1 and list 0.
        QCOMPARE(column->selections, (QList<QPair<int, int>>{{1, 0}}));
        const QList<int> looks = footerLooks();
        // The footer must have left the personal tab and already look as it does for tab 0.
        // Jumping there once more therefore changes nothing.
        QVERIFY(looks != personalLooks);
        GlobalConstant::myFooterWin->setFrameJump(0);
        QCOMPARE(footerLooks(), looks);
        QCOMPARE(GetNetData::liveCount(), 0);
    }

    void shortScreenScrollsTheColumnIntoReach()
    {
        // Dropped first, because the assignment below would otherwise build the new fixture while
        // the old one still exists.
        m_f.reset();
        m_f = std::make_unique<AppFixture>(QSize(720, 960));
        PersonalWin* page = openPersonal();
        const double footerTop = 960 - Theme::FooterHeight;
        const auto centreOf = [](const TouchArea* area) { return area->mapToScreen(area->localBounds().center()); };
        // Confirms the starting point: on this height the sign-out button begins behind the
        // footer, so without scrolling it could not be pressed.
        QVERIFY(centreOf(page->logoutBn).y() > footerTop);

        // A slow drag that starts on an entry moves the page and opens nothing.
        const QPointF from(360, 700);
        m_f->press(from);
        m_f->clock().advance(ManualScheduler::FRAME_MS);
        // Ten moves of 30 each, one per frame, carry the finger 300 up, from y 700 to y 400.
        for (int step = 1; step <= 10; ++step) {
            m_f->move(from - QPointF(0, 30 * step));
            m_f->clock().advance(ManualScheduler::FRAME_MS);
        }
        // The finger rests before it lifts, so the stroke ends without the speed of a flick. The
        // 1000 ms after the release let any remaining movement end.
        m_f->clock().advance(300);
        m_f->release(from - QPointF(0, 300));
        m_f->clock().advance(1000);
        QVERIFY(!GlobalConstant::myBrowserWin);
        QVERIFY(centreOf(page->logoutBn).y() < footerTop);

        // The click goes to the button's new place, now above the footer, and the question shows
        // that the press arrived.
        m_f->click(page->logoutBn);
        QVERIFY(GlobalConstant::myConfirmWin);
        QCOMPARE(GlobalConstant::myConfirmWin->message(), QStringLiteral("您将退出Tessara诊所？"));
    }

    void moreSettingsEmptiesItsMember_data()
    {
        QTest::addColumn<Closing>("closing");
        QTest::newRow("back button") << Closing::BackButton;
        QTest::newRow("back key") << Closing::BackKey;
        QTest::newRow("frame removed") << Closing::FrameRemoved;
    }

    void moreSettingsEmptiesItsMember()
    {
        QFETCH(Closing, closing);
        PersonalWin* page = openPersonal();
        m_f->click(page->moreBn);
        // A QPointer turns null if the page is deleted, so it can be examined after the closing.
        QPointer<MoreSettingsWin> settings = page->moreSettings.data();
        QVERIFY(settings);
        QCOMPARE(settings->parentNode(), GlobalConstant::myMainForm.data());
        // Being the last child places it above the rest of the frame. It starts one stage width to
        // the right and slides in to x 0 during settle().
        QCOMPARE(GlobalConstant::myMainForm->children().last(), settings.data());
        QCOMPARE(settings->x(), double(GlobalConstant::myStageWidth));
        settle();
        QCOMPARE(settings->x(), 0.0);
        QVERIFY(showsText(settings, GlobalConstant::APP_NAME));
        QVERIFY(showsText(settings, QStringLiteral("版本 1.1.4")));
        if (closing == Closing::BackButton)
            m_f->saveScreenshot(QStringLiteral("more-settings.png"));
        // A second press while it shows opens no second page.
        m_f->click(page->moreBn);
        QCOMPARE(page->moreSettings.data(), settings.data());

        switch (closing) {
        case Closing::BackButton:
            m_f->click(settings->backBn);
            break;
        case Closing::BackKey:
            BackKeyRules::apply();
            break;
        case Closing::FrameRemoved:
            // The settings page goes down together with the frame, so nothing is asked about its
            // slide below. The member of the personal page must empty all the same.
            GlobalConstant::myMainForm->removeFromParent();
            break;
        }
        // The member empties at the closing itself, before the slide out has run. That is why
        // closeMoreSettings() then reports that there was nothing to close.
        QVERIFY(!page->moreSettings);
        if (closing != Closing::FrameRemoved) {
            QVERIFY(!page->closeMoreSettings());
            settle();
            QVERIFY(settings->isReleased());
            QCOMPARE(settings->x(), double(GlobalConstant::myStageWidth));
            // The back key now goes on to the quit question, not to the closed page.
            BackKeyRules::apply();
            QVERIFY(GlobalConstant::myConfirmWin);
            QCOMPARE(GlobalConstant::myConfirmWin->message(), BackKeyRules::quitQuestion());
        }
    }

    void signOutWaitsForTheProtectedStorage_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::newRow("removal answered late") << Answer::Late;
        QTest::newRow("removal never answered") << Answer::Never;
    }

    void signOutWaitsForTheProtectedStorage()
    {
        QFETCH(Answer, answer);
        // Declared before the handle that installs it, so the store is destroyed after that
        // handle.
        HeldRemovalStore held;
        const auto installed = CredentialStore::slot.install(&held);
        const QString user = DataServerProcess::demoUser();
        held.setStoredPassword(user, DataServerProcess::demoPassword());
        {
            // The remembered name goes to the local store and the password to the protected one,
            // and automatic sign-in needs both. The block gives up the case's hold on the store
            // before the app starts.
            auto store = LocalStore::open(GlobalConstant::myShareObjectName);
            store->setValue(RememberedSignIn::KEY_USER, user);
            store->flush();
        }
        signInAutomatically();
        auto* page = qobject_cast<PersonalWin*>(GlobalConstant::myPersonalWin.data());
        QVERIFY(page);
        QVERIFY(!GlobalConstant::myDoctorID.isEmpty());
        QVERIFY(GlobalConstant::myDoctorInfo);
        // Watched through a QPointer because sign-out replaces the form and may already have
        // deleted it when it is looked at again.
        QPointer<MainForm> oldForm = GlobalConstant::myMainForm.data();
        // The photo lies over the placeholder (its face and icon) once it has loaded.
        QVERIFY(AppFixture::waitFor([page] {
            const QList<Node*>& frame = page->mPhoto->children();
            return frame.size() == 3 && frame.last()->isVisible();
        }));
        m_f->saveScreenshot(QStringLiteral("personal.png"));
        // From here on lastRequest() speaks of the sign-out alone. Otherwise the first sign-in
        // would be found when the end of the case checks that no new one was sent.
        m_server->clearJournal();
        // Copied now, since sign-out empties myDoctorID.
        const QString doctor = GlobalConstant::myDoctorID;
        QNetworkCookieJar* jar = Http::instance()->manager()->cookieJar();
        // The session's cookies are kept to be sent once more after the sign-out, from outside the
        // app.
        const QList<QNetworkCookie> session = jar->cookiesForUrl(QUrl(m_server->baseUrl() + "/quorina/"));
        QVERIFY(!session.isEmpty());
        // The sign-in opened the live channel with the session's cookie.
        QCOMPARE(m_f->live().attempts(), 1);
        QPointer<FakeLiveConnection> live = m_f->live().latest();
        QCOMPARE(live->cookie(), session.first().toRawForm(QNetworkCookie::NameAndValueOnly));
        live->accept();

        m_f->click(page->logoutBn);
        QCOMPARE(GlobalConstant::myConfirmWin->message(), QStringLiteral("您将退出Tessara诊所？"));
        m_f->click(GlobalConstant::myConfirmWin->mConfirmOK());

        // The server is asked to end the session, and no later request carries its cookie.
        QVERIFY(AppFixture::waitFor([&] { return !m_server->lastRequest("doctor_logout.php").method.isEmpty(); }));
        QCOMPARE(m_server->lastRequest("doctor_logout.php").field("did"), doctor);
        // The jar is fetched anew instead of through jar, so the check holds even if sign-out puts
        // another one in place.
        QVERIFY(Http::instance()->manager()->cookieJar()->cookiesForUrl(QUrl(m_server->baseUrl())).isEmpty());
        // Only the device cookie stays, for this device's next sign-in.
        const QList<QNetworkCookie> kept =
            Http::instance()->manager()->cookieJar()->cookiesForUrl(QUrl(GlobalConstant::nLoginURL));
        QCOMPARE(kept.size(), 1);
        QCOMPARE(kept.first().name(), DeviceCookieJar::CookieName);
        // Dropping the cookie in the app would not be enough: the old cookie, sent by
        // rankingWith(), has to be turned away by the server as well.
        QCOMPARE(rankingWith(session, doctor), QStringLiteral("登录已失效，请重新登录"));
        QCOMPARE(toastText(), QString()); // no toast, whatever the answer
        // The channel closed with the session, and nothing opens it again.
        QVERIFY(!LiveChannel::current());
        // Runs the pending deferred deletions, without which the connection object could still
        // exist and live would not yet be null.
        AppFixture::flushDeletes();
        QVERIFY(!live);

        // The name is out of the store at once; the frame waits for the storage.
        QCOMPARE(LocalStore::open(GlobalConstant::myShareObjectName)->value(RememberedSignIn::KEY_USER), QString());
        QCOMPARE(held.removals, 1);
        QCOMPARE(GlobalConstant::myMainForm.data(), oldForm.data());
        QVERIFY(!GlobalConstant::myLoginWin);
        // A second tap while it waits starts nothing more.
        page->actionLoginOut();
        QCOMPARE(held.removals, 1);

        if (answer == Answer::Late) {
            // Part of the waiting time passes with the old frame still up. The answer alone then
            // brings the login screen, with no further clock step.
            m_f->clock().advance(1000);
            QVERIFY(!GlobalConstant::myLoginWin);
            held.answer();
            QVERIFY(!held.passwords().contains(user));
        } else {
            // The limit is 3000 ms: at 2999 the old frame is still waiting, and one more
            // millisecond replaces it without an answer.
            m_f->clock().advance(2999);
            QVERIFY(!GlobalConstant::myLoginWin);
            m_f->clock().advance(1);
        }
        auto* login = qobject_cast<LoginWin*>(GlobalConstant::myLoginWin.data());
        QVERIFY(login);
        // The old form may be deleted already or just released and awaiting deletion; both count
        // as gone.
        QVERIFY(oldForm.isNull() || oldForm->isReleased());
        QVERIFY(GlobalConstant::myMainForm && GlobalConstant::myMainForm != oldForm);
        QCOMPARE(GlobalConstant::myDoctorID, QString());
        QVERIFY(!GlobalConstant::myDoctorInfo);
        // One background and one top-most layer, that one above the login screen.
        const auto count = [](auto* kind) {
            using Kind = std::remove_pointer_t<decltype(kind)>;
            const QList<Node*>& nodes = GlobalConstant::myStage->children();
            return std::count_if(nodes.begin(), nodes.end(), [](Node* n) { return qobject_cast<Kind*>(n); });
        };
        QCOMPARE(count(static_cast<TopmostMc*>(nullptr)), 1);
        QCOMPARE(count(static_cast<MainBackground*>(nullptr)), 1);
        // A later child lies above an earlier one, so the index gives the stacking order.
        QVERIFY(GlobalConstant::myStage->children().indexOf(GlobalConstant::myTopmostMc) >
                GlobalConstant::myStage->children().indexOf(login));

        // The new login screen waits for the doctor: the form comes up empty and nothing is sent.
        m_f->clock().advance(2 * LoginWin::READY_CHECK_MS);
        QVERIFY(login->isNeedLogin);
        QVERIFY(login->txtUID && login->txtPWD);
        QCOMPARE(login->txtUID->text(), QString());
        QCOMPARE(login->txtPWD->text(), QString());
        AppFixture::settled();
        QCOMPARE(m_server->lastRequest(QStringLiteral("doctor_login.php")).method, QString());
        // Far longer than the longest pause between connection attempts, so a reconnect still
        // scheduled would have raised the count above 1.
        m_f->clock().advance(10 * LiveChannel::MAX_CAP_MS);
        QCOMPARE(m_f->live().attempts(), 1);
        // Runs the overdue removal while the new login screen is up and held still exists, so its
        // late callback meets the replaced frame.
        if (answer == Answer::Never)
            held.answer();
    }

    void lateProfileShowsOnTheMadePage()
    {
        ScriptedHttpServer server;
        // Replaces the addresses set in init(), before the page and its requests exist.
        GlobalConstant::configure(server.baseUrl(), server.baseUrl(), server.baseUrl());
        // The -1 holds the answer back until releaseHeld(), so the page is certain to be made
        // before the profile arrives.
        server.json(QStringLiteral("/quorina/doctor_info.php"),
                    R"({"result":1,"name":"李医生","title":"主任医师","hospital":"第一医院","department":"心内科",)"
                    R"("focuscount":12,"photo":""})",
                    -1);
        PersonalWin* page = openPersonal();
        GlobalConstant::myMainForm->getDoctorInfo();
        QVERIFY(AppFixture::waitFor([&] { return !server.received().isEmpty(); }));
        QCOMPARE(page->txtName->text(), QString());

        server.releaseHeld();
        QVERIFY(AppFixture::waitFor([&] { return !page->txtName->text().isEmpty(); }));
        QCOMPARE(page->txtName->text(), QStringLiteral("李医生"));
        QCOMPARE(page->txtTitle->text(), QStringLiteral("主任医师"));
        // The title follows the measured width of the name, so it has to be placed again when the
        // name arrives.
        QCOMPARE(page->txtTitle->x(), page->txtName->x() + page->txtName->textWidth() + PersonalWin::TITLE_GAP);
        QCOMPARE(page->txtHospital->text(), QStringLiteral("第一医院 心内科"));
        QCOMPARE(page->fansTxt->text(), QStringLiteral("12位粉丝"));
        // The home page's own requests go to a server that knows nothing else.
        AppFixture::settled();
    }

    // The first profile fails; the one the home page's poll fetches later shows here too.
    void profileFromTheHomePollShowsOnTheMadePage()
    {
        ScriptedHttpServer server;
        GlobalConstant::configure(server.baseUrl(), server.baseUrl(), server.baseUrl());
        const QString info = QStringLiteral("/quorina/doctor_info.php");
        server.json(info, R"({"result":0,"msg":"请稍后再试"})");
        PersonalWin* page = openPersonal();
        GlobalConstant::myMainForm->getDoctorInfo();
        QVERIFY(AppFixture::waitFor([&] { return !server.received().isEmpty(); }));
        QVERIFY(AppFixture::settled());
        QCOMPARE(page->txtName->text(), QString());

        // Scripts a new answer for the same path. The next poll, one POLL_MS later, is what
        // fetches it.
        server.json(info, R"({"result":1,"name":"李医生","title":"主任医师","hospital":"第一医院",)"
                          R"("department":"心内科","focuscount":12,"photo":""})");
        m_f->clock().advance(RemindAffairs::POLL_MS);
        QVERIFY(AppFixture::waitFor([&] { return !page->txtName->text().isEmpty(); }));
        QCOMPARE(page->txtName->text(), QStringLiteral("李医生"));
        QCOMPARE(page->fansTxt->text(), QStringLiteral("12位粉丝"));
        auto* home = qobject_cast<RemindWin*>(GlobalConstant::myRemindWin.data());
        QVERIFY(home && home->remindTop());
        QCOMPARE(home->remindTop()->txtName->text(), QStringLiteral("李医生"));
        // Lets the requests still under way come to an end before the local server is destroyed.
        AppFixture::settled();
    }

private:
    // The msg of doctor_ranking.php sent with `cookies` outside the app.
    QString rankingWith(const QList<QNetworkCookie>& cookies, const QString& doctor)
    {
        // A manager of its own keeps the old cookies out of the app's jar. It is declared before
        // the reply, so the reply is deleted first. A request that does not finish gives an empty
        // string.
        QNetworkAccessManager net;
        const QUrl url(m_server->baseUrl() + "/quorina/doctor_ranking.php");
        net.cookieJar()->setCookiesFromUrl(cookies, url);
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        std::unique_ptr<QNetworkReply> reply(net.post(request, FormFields().add("did", doctor).encode()));
        if (!AppFixture::waitFor([&] { return reply->isFinished(); }))
            return {};
        return QJsonDocument::fromJson(reply->readAll()).object().value("msg").toString();
    }

    // A signed-in frame without a server round: frame, layers, the personal page shown.
    PersonalWin* openPersonal()
    {
        // The layer and the form are not kept here; the cases reach them through GlobalConstant.
        new TopmostMc();
        auto* form = new MainForm();
        form->initMainForm();
        form->setX(0);
        GlobalConstant::myContentWin->initContentWin(PersonalPage);
        auto* page = qobject_cast<PersonalWin*>(GlobalConstant::myContentWin->page(PersonalPage));
        // Guards against a different page being registered under this index. It is compiled out
        // where Qt's asserts are disabled, and null would then be returned.
        Q_ASSERT(page);
        return page;
    }

    // The app from its start: the opening request, the login screen with the
    // remembered sign-in, the profile, then the personal page.
    void signInAutomatically()
    {
        // A QVERIFY that fails in here leaves this helper but not the calling case, which
        // therefore checks the page again for itself.
        m_main = std::make_unique<Main>();
        m_f->clock().advance(Main::OPENING_DELAY_MS);
        // The login screen has to be seen first. Its pointer is also null before it appears, so
        // the wait for its disappearance would otherwise pass at once.
        QVERIFY(AppFixture::waitFor([] { return bool(GlobalConstant::myLoginWin); }));
        QVERIFY(AppFixture::waitFor([] { return !GlobalConstant::myLoginWin; }, 10000));
        QVERIFY(AppFixture::waitFor([] { return GlobalConstant::myDoctorInfo.has_value(); }));
        settle();
        GlobalConstant::myFooterWin->clickPersonalBn();
        settle();
    }

    // One frame more than the slide takes, so that its last step has been applied.
    void settle() { m_f->clock().advance(MoreSettingsWin::SLIDE_MS + ManualScheduler::FRAME_MS); }

    std::unique_ptr<DataServerProcess> m_server;
    std::unique_ptr<TemporaryLocalStore> m_store;
    std::unique_ptr<AppFixture> m_f;
    std::unique_ptr<Main> m_main;
};

QTEST_MAIN(TestPersonal)
#include "tst_personal.moc"
