// The start-up, login and home requests through every fault of the table.
#include "AppFixture.h"
#include "AppSteps.h"
#include "FaultCheck.h"
#include "JsonText.h"
#include "ScriptedHttpServer.h"

#include "Main.h"
#include "display/Label.h"
#include "display/TouchArea.h"
#include "login/LoginWin.h"
#include "main/MainBackground.h"
#include "main/MainForm.h"
#include "static/GetNetData.h"
#include "static/GlobalConstant.h"
#include "store/LocalStore.h"
#include "text/NativeTextField.h"
#include "win/ConfirmWin.h"
#include "win/content/Pages.h"
#include "win/content/RemindAffairs.h"
#include "win/content/RemindTop.h"
#include "win/content/RemindWin.h"
#include "win/topmostWin/TopmostMc.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Fault = FaultTable::Fault;

// These paths key both the scripted replies set in init() and the arrivals counted in
// waitForThePoll(), so they must match what the app really asks for.
const QString OpeningScript = QStringLiteral("/quorina/loadopenning_doctor.php");
const QString LoginScript = QStringLiteral("/quorina/doctor_login.php");
const QString ProfileScript = QStringLiteral("/quorina/doctor_info.php");
const QString RankingScript = QStringLiteral("/quorina/doctor_ranking.php");
const QString RemindersScript = QStringLiteral("/quorina/doctor_notification.php");
const QString OpeningFailed = QStringLiteral("初始化失败，请点击确定重新启动");

const QByteArray GoodOpening = json({{"result", 1},
                                     {"msg", ""},
                                     {"isload", 1},
                                     {"server_notification", "系统维护中"},
                                     {"agreementurl", "http://127.0.0.1:9/agreement.html"},
                                     {"contacturl", "http://127.0.0.1:9/contact.html"},
                                     {"androidsource", "a7"},
                                     {"version_android", "1.1.4"},
                                     {"apk", "http://127.0.0.1:9/tessara.apk"}});
const QByteArray GoodLogin = json({{"result", 1}, {"msg", ""}, {"uuid", "42"}});
const QByteArray GoodProfile = json({{"result", 1},
                                     {"name", "王医生"},
                                     {"title", "主任医师"},
                                     {"hospital", "第一医院"},
                                     {"department", "心内科"},
                                     {"focuscount", 120},
                                     {"photo", ""},
                                     {"readcount_blog", 31},
                                     {"readcount_voice", 7},
                                     {"readcount_video", 2}});
const QByteArray GoodRanking = json({{"result", 1}, {"strscore", "98.5"}, {"rank", 3}});
// The 4 of newmessage is the only 4 in this reply, so finding that digit in the home tab's message
// text shows that this count has arrived.
const QByteArray GoodReminders = json(
    {{"result", 1}, {"newmessage", 4}, {"newbooking", 2}, {"queuedbooking", 1}, {"bloodpress", 0}, {"warningurl", ""}});

// Null while the registry is empty or holds something other than a RemindWin, so the checks below
// can be asked at any time.
RemindWin* home()
{
    return qobject_cast<RemindWin*>(GlobalConstant::myRemindWin.data());
}

RemindTop* homeTop()
{
    return home() ? home()->remindTop() : nullptr;
}

} // namespace

// Each test describes one request as a FaultScreen: how to send it, when the screen can be used
// again, how to retry and how to tell that the good reply got through. FaultCheck then runs that
// description against one fault, so a test body holds only what is special to its screen.
class TestFaults : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this before each data row, so a spoiled script or a stored file does not reach
    // the next one. The server must exist before its address goes to configure(), and the fixture
    // before its stage can be used for the web view.
    void init()
    {
        m_dataDir = std::make_unique<QTemporaryDir>();
        LocalStore::setDataDirectory(m_dataDir->path());
        m_f = std::make_unique<AppFixture>(QSize(720, 1280));
        m_server = std::make_unique<ScriptedHttpServer>();
        GlobalConstant::configure(m_server->baseUrl(), m_server->baseUrl(), m_server->baseUrl());
        GlobalConstant::myStatWebView = m_f->webViews().create(m_f->stage());
        Pages::registerAll();
        // Every script answers well unless the row spoils it.
        for (const auto& [script, reply] : {std::pair{OpeningScript, GoodOpening},
                                            {LoginScript, GoodLogin},
                                            {ProfileScript, GoodProfile},
                                            {RankingScript, GoodRanking},
                                            {RemindersScript, GoodReminders}})
            m_server->json(script, reply);
    }

    // Waiting requests are ended first, while the fixture and the server still live. Main goes
    // before the fixture, and the share object before the temporary directory, whose destructor
    // deletes the files on disk. In rows that made no Main, its reset does nothing.
    void cleanup()
    {
        endWaitingRequests(*m_f);
        m_main.reset();
        m_f.reset();
        m_server.reset();
        GlobalConstant::myShareObject.reset();
        m_dataDir.reset();
    }

    void openingRequest_data() { FaultTable::addRows(); }
    // Start-up itself is the request here, so Main is created inside send and not beforehand; the
    // fixture's clock is then moved on by the opening delay instead of waiting for it.
    void openingRequest()
    {
        QFETCH(Fault, fault);
        FaultScreen opening;
        opening.script = OpeningScript;
        opening.address = &GlobalConstant::nDefaultURL;
        opening.goodReply = GoodOpening;
        opening.send = [this] {
            m_main = std::make_unique<Main>();
            m_f->clock().advance(Main::OPENING_DELAY_MS);
        };
        // A failed opening asks whether to try again; OK sends it again.
        opening.ready = [] {
            return GlobalConstant::myConfirmWin && GlobalConstant::myConfirmWin->message() == OpeningFailed;
        };
        // Reads myConfirmWin without a null test, so it may run only after ready has held.
        opening.retry = [this] { m_f->click(GlobalConstant::myConfirmWin->mConfirmOK()); };
        opening.recovered = [] { return GlobalConstant::myLoginWin && GlobalConstant::myMainBg; };
        FaultCheck(*m_f, *m_server).run(fault, opening);
    }

    void loginRequest_data() { FaultTable::addRows(); }
    // The screens are built by hand, without the opening request. The clock is moved on by
    // READY_CHECK_MS before the fields are used, and the check after it stops the row if they are
    // not there to be filled.
    void loginRequest()
    {
        QFETCH(Fault, fault);
        new MainBackground();
        new MainForm();
        auto* login = new LoginWin();
        new TopmostMc();
        m_f->clock().advance(LoginWin::READY_CHECK_MS);
        QVERIFY(login->txtUID && login->txtPWD);
        login->txtUID->setText(QStringLiteral("doctor"));
        login->txtPWD->setText(QStringLiteral("secret"));

        FaultScreen signIn;
        signIn.script = LoginScript;
        signIn.address = &GlobalConstant::nLoginURL;
        signIn.goodReply = GoodLogin;
        // A successful sign-in takes the login screen away.
        const QPointer<LoginWin> shown(login);
        // The lambdas hold a QPointer, which turns null when the window is deleted, so typed and
        // ready can still be asked after a successful sign-in.
        signIn.send = [this, shown] { m_f->click(shown->loginbn); };
        // Gives "doctor/secret" while the form holds what was typed, so a lost name or password
        // shows as a changed text; an absent form gives an empty one.
        signIn.typed = [shown] {
            return shown && shown->txtUID ? shown->txtUID->text() + QLatin1Char('/') + shown->txtPWD->text()
                                          : QString();
        };
        signIn.ready = [shown] {
            return shown && shown->isNeedLogin && shown->txtUID && shown->txtUID->isVisible() &&
                   shown->loginbn->isActive();
        };
        signIn.recovered = [] { return !GlobalConstant::myLoginWin && !GlobalConstant::myDoctorID.isEmpty(); };
        // A success whose doctor's id is not usable gives the form back with the client's refusal text.
        signIn.toastFor.insert(Fault::WrongTypes, QStringLiteral("请求未成功，请稍后重试"));
        FaultCheck(*m_f, *m_server).run(fault, signIn);
    }

    // Crosses the three scripts with the whole fault table. section('/', -1) keeps the last part
    // of the path, so a profile row starts with "doctor_info.php", followed by the fault's name.
    void homeRequests_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<Fault>("fault");
        for (const QString& script : {ProfileScript, RankingScript, RemindersScript})
            for (Fault fault : FaultTable::all())
                QTest::addRow("%s, %s", qPrintable(script.section('/', -1)), FaultTable::name(fault))
                    << script << fault;
    }
    // The id is set directly, so no sign-in is needed. getDoctorInfo() is the send step for all
    // three scripts; the branches change only the address, the good reply and the marks by which
    // the screen is judged.
    void homeRequests()
    {
        QFETCH(QString, script);
        QFETCH(Fault, fault);
        GlobalConstant::myDoctorID = QStringLiteral("42");
        MainForm* form = buildMainFrame();

        FaultScreen screen;
        screen.script = script;
        screen.send = [form] { form->getDoctorInfo(); };
        // The home tab stays where it is, its buttons in reach.
        screen.ready = [] { return home() && !home()->isReleased(); };
        if (script == ProfileScript) {
            screen.address = &GlobalConstant::nDoctorInfoURL;
            screen.goodReply = GoodProfile;
            screen.recovered = [] { return homeTop() && homeTop()->txtName->text() == QStringLiteral("王医生"); };
        } else if (script == RankingScript) {
            screen.address = &GlobalConstant::nDoctorRankURL;
            screen.goodReply = GoodRanking;
            // Replaces the ready set above with a stricter one: the column button must take
            // touches, not just the tab be there.
            screen.ready = [] { return homeTop() && homeTop()->columnBn->isActive(); };
            screen.recovered = [] { return homeTop() && homeTop()->txtScore->text() == QStringLiteral("98.5"); };
        } else {
            screen.address = &GlobalConstant::nDoctorNotificationURL;
            screen.goodReply = GoodReminders;
            screen.ready = [] { return homeTop() && home()->remindAffairs(); };
            screen.recovered = [] {
                return home() && home()->remindAffairs() &&
                       home()->remindAffairs()->messageTxt->text().contains(QLatin1Char('4'));
            };
        }
        // Whatever failed comes again with the next turn of the reminders' poll.
        screen.retry = [this, script] { waitForThePoll(script); };
        // The poll asks only for what never came with success; a success with
        // the texts grown is shown as it came.
        if (script != RemindersScript)
            screen.noWayBack.insert(Fault::HugeBody, QStringLiteral("a success is not asked for again"));
        FaultCheck(*m_f, *m_server).run(fault, screen);
    }

private:
    // Time runs a second at a time until the poll asks for `script`, so no
    // time-out overtakes the answer.
    void waitForThePoll(const QString& script)
    {
        const auto asked = [this, script] { return m_server->arrivals(script); };
        const int before = asked();
        // With a POLL_MS of 5500, say, the division gives 5 and the <= allows six turns, so 6000
        // ms pass and the cut fraction is still covered. Each turn also waits briefly for the
        // request to arrive, since that takes real time and not the fixture's clock. If none comes
        // the loop just ends, and it is left to the checks that follow to notice.
        for (int s = 0; s <= RemindAffairs::POLL_MS / 1000 && asked() == before; ++s) {
            m_f->clock().advance(1000);
            AppFixture::waitFor([&] { return asked() > before; }, 50);
        }
    }

    std::unique_ptr<QTemporaryDir> m_dataDir;
    std::unique_ptr<AppFixture> m_f;
    std::unique_ptr<ScriptedHttpServer> m_server;
    // Filled only by openingRequest(); the other tests build their screens without it.
    std::unique_ptr<Main> m_main;
};

QTEST_MAIN(TestFaults)
#include "tst_faults.moc"
