#include "AppFixture.h"
#include "AppSteps.h"
#include "DataServerProcess.h"
#include "ScriptedHttpServer.h"
#include "ServerReplies.h"

#include "display/Frames.h"
#include "display/Label.h"
#include "display/Picture.h"
#include "display/Rect.h"
#include "display/TouchArea.h"
#include "main/MainForm.h"
#include "static/GetNetData.h"
#include "static/GlobalConstant.h"
#include "static/net/ConsultEndpoints.h"
#include "static/net/Endpoints.h"
#include "static/net/ReplyMember.h"
#include "static/theme/Theme.h"
#include "static/widgets/ListContent.h"
#include "static/widgets/RetryPrompt.h"
#include "win/ContentWin.h"
#include "win/FooterWin.h"
#include "win/HeaderWin.h"
#include "win/content/Pages.h"
#include "win/content/PersonalConsultingCell.h"
#include "win/content/PersonalConsultingList.h"
#include "win/content/QuestionTabCell.h"
#include "win/content/QuestionTabList.h"
#include "win/content/RemindAffairs.h"
#include "win/content/RemindWin.h"
#include "win/content/ReplayTopBar.h"
#include "win/content/ReplyWin.h"
#include "win/content/TextPromptCell.h"
#include "win/content/bg/ReplayBg.h"
#include "win/secondWin/SecondLayerWin.h"
#include "win/topmostWin/TopmostMc.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

#include <memory>

namespace {

// Used both to look up requests in the data server's journal and, behind a path prefix, to script
// answers, so it is the bare file name.
const QString MessageScript = QStringLiteral("doctor_message.php");
const QString TabScript = QStringLiteral("tab_list.php");

// The four ways to ask for a switch: two buttons in the bar and a swipe either way. act() carries
// them out.
enum class Action { PerAdvisory, QSquare, FingerLeft, FingerRight };

// Picks out the children of one row type, so prompts and other helpers in the content are skipped.
// ensureBuilt() comes first because a row's labels may not have been made yet, and the tests read
// them straight away.
template <typename Row> QList<Row*> rowsOf(const ConsultSubList* list)
{
    QList<Row*> rows;
    for (Node* child : list->content()->children())
        if (auto* row = qobject_cast<Row*>(child)) {
            row->ensureBuilt();
            rows.append(row);
        }
    return rows;
}

// A stand-in for the windows the rows open: an empty detail screen that
// remembers what it was opened for.
Node* standIn(const QString& what)
{
    // Returned without a parent; the layer that shows it takes it in. The object name carries the
    // id the row passed on, which is how a test sees for whom the window was opened.
    auto* window = new Rect(GlobalConstant::MAIN_WIDTH, 400, Qt::white);
    window->setObjectName(what);
    return window;
}

} // namespace

// Lets the enum travel in a QVariant through addColumn and QFETCH; it has to stand outside the
// unnamed namespace.
Q_DECLARE_METATYPE(Action)

class TestReplyTab : public QObject {
    Q_OBJECT
private slots:
    // Starts the server before the app, because startApp() takes the addresses from it and signs
    // in. Tests that need another screen size call startApp() again.
    void init()
    {
        m_server = std::make_unique<DataServerProcess>();
        QVERIFY2(m_server->start(), qPrintable(m_server->errorString()));
        Pages::registerAll();
        startApp(QSize(720, 1280));
    }

    void cleanup()
    {
        QVERIFY(AppFixture::settled());
        PersonalConsultingCell::dialogFactory = {};
        QuestionTabCell::tabWinFactory = {};
        clearPageFactories();
        m_app.reset();
        m_server.reset();
    }

    // Each list asks once, with the fields of its script, and shows the demo data in reply order.
    void listsFromTheServer()
    {
        // Opening the page is what makes both lists send their requests; nothing else here asks
        // for them.
        ReplyWin* page = openPage();
        QVERIFY(AppFixture::settled());

        // The journal also holds what the rest of the frame asked for, so the test counts these
        // two scripts and does not expect them to be alone.
        QList<DataServerProcess::Request> journal = m_server->journal();
        QStringList scripts;
        for (const DataServerProcess::Request& request : journal)
            scripts.append(request.script());
        QCOMPARE(scripts.count(MessageScript), 1);
        QCOMPARE(scripts.count(TabScript), 1);
        const DataServerProcess::Request message = m_server->lastRequest(MessageScript);
        QCOMPARE(message.fieldNames(), QStringList({"did", "amount"}));
        QCOMPARE(message.field(QStringLiteral("did")), GlobalConstant::myDoctorID);
        QCOMPARE(message.field(QStringLiteral("amount")), QStringLiteral("-1"));
        QCOMPARE(m_server->lastRequest(TabScript).fieldNames(), QStringList());

        // Asked for only after the journal has been checked, because this request would otherwise
        // count as a second one for the same script.
        const QJsonArray patients = ReplyMember::listOf(ServerReplies::doctorMessage(), "resultlist").value();
        const QList<PersonalConsultingCell*> cells = rowsOf<PersonalConsultingCell>(page->perConsultingList());
        QCOMPARE(cells.size(), patients.size());
        // The demo has patients with and without booking dates, read and unread.
        int unread = 0, dated = 0;
        for (int i = 0; i < cells.size(); ++i) {
            const QJsonObject patient = patients[i].toObject();
            const PersonalConsultingCell* cell = cells[i];
            // Rows are stacked without gaps in the order of the reply: the third one lies at twice
            // the row height.
            QCOMPARE(cell->y(), i * PersonalConsultingCell::HEIGHT);
            QCOMPARE(cell->uid(), ReplyMember::idOf(patient, "uid").value());
            QCOMPARE(cell->userNameTxt->text(), patient.value("name").toString());
            QCOMPARE(cell->messageTxt->text(),
                     PersonalConsultingCell::messageText(patient.value("lasttime").toString(),
                                                         patient.value("nexttime").toString()));
            QCOMPARE(cell->promptRedDot->isVisible(), GetNetData::isTrue(patient.value("isnew")));
            // Adds the flag as 0 or 1, so the check after the loop can tell whether both kinds of
            // row occurred.
            unread += cell->promptRedDot->isVisible();
            dated += !cell->messageTxt->text().isEmpty();
            if (!patient.value("photo").toString().isEmpty()) {
                QCOMPARE(QPointF(cell->mPhoto->x(), cell->mPhoto->y()), QPointF(2, 8));
                QCOMPARE(cell->mPhoto->localBounds().size(), QSizeF(86, 86));
            }
        }
        // Guards the test itself: if the demo data held only read or only unread patients, the
        // loop above would pass without having tried the other case.
        QVERIFY2(cells.size() >= 3 && unread >= 1 && unread < cells.size(), "demo: a few patients, some unread");
        QVERIFY2(dated >= 1 && dated < cells.size(), "demo: patients with and without booking dates");

        const QList<QuestionTabCell*> tabs = rowsOf<QuestionTabCell>(page->questionTabList());
        const QJsonObject tabReply = ServerReplies::tabList();
        const QJsonArray tabRows = tabReply.value("resultlist").toArray();
        QVERIFY(tabs.size() >= 3);
        QCOMPARE(tabs.size(), tabRows.size());
        for (int i = 0; i < tabs.size(); ++i) {
            QCOMPARE(tabs[i]->tabNameTxt->text(), tabRows[i].toObject().value("tabname").toString());
            QCOMPARE(tabs[i]->tabId(), tabRows[i].toObject().value("id").toInteger());
            QCOMPARE(tabs[i]->y(), i * QuestionTabCell::HEIGHT);
        }

        // Asked again, the lists rebuild from what they hold (the reply asked for
        // above may still be on its way out on a slow machine).
        QVERIFY(AppFixture::settled());
        // Emptied so that the check below sees only what the two repeated calls cause.
        m_server->clearJournal();
        page->perConsultingList()->getAdvisoryDataListFromNet();
        page->questionTabList()->getTabListFromNet();
        // Checked at once, before anything is let through, as a request would already be live
        // here.
        QCOMPARE(GetNetData::liveCount(), 0);
        QVERIFY(AppFixture::settled());
        // Rows made again load their photos again; those may still arrive.
        QVERIFY(m_server->scriptRequests().isEmpty());
        // The same number as before shows that the old rows were replaced and not added to.
        QCOMPARE(rowsOf<PersonalConsultingCell>(page->perConsultingList()).size(), patients.size());
        QCOMPARE(rowsOf<QuestionTabCell>(page->questionTabList()).size(), tabRows.size());

        // The demo's photos load (in the rows rebuilt just now).
        QVERIFY(AppFixture::waitFor([&] {
            for (const PersonalConsultingCell* cell : rowsOf<PersonalConsultingCell>(page->perConsultingList()))
                if (cell->mPhoto && !cell->mPhoto->isReady())
                    return false;
            return true;
        }));
        GlobalConstant::myFooterWin->clickReplyBn();
        QVERIFY(AppFixture::settled());
        m_app->saveScreenshot(QStringLiteral("consultations.png"));
        page->initReplyWin(ReplyWin::TAB_LIST);
        // Goes one frame past the slide's length, so the picture shows the list at rest.
        m_app->clock().advance(ReplyWin::SWITCH_MS + ManualScheduler::FRAME_MS);
        m_app->saveScreenshot(QStringLiteral("question-tabs.png"));
    }

    void layout()
    {
        // Needs no replies: sizes and places are set when the page is built, so they are checked
        // straight away.
        ReplyWin* page = openPage();
        const ReplayBg* bg = page->replayBg;
        QCOMPARE(bg->y(), ReplayTopBar::HEIGHT - ReplyWin::BG_OVERLAP);
        // Drawn behind the bar.
        QVERIFY(page->children().indexOf(const_cast<ReplayBg*>(bg)) < page->children().indexOf(page->replayTopBar));
        // What is left of the 1280 pixel screen between header and footer, less the background's
        // own offset. The background and the list's mask have to agree on it.
        const double listHeight = 1280 - Theme::HeaderHeight - Theme::FooterHeight - bg->y();
        QCOMPARE(bg->mReplyBg->rectHeight(), listHeight);
        QCOMPARE(page->perConsultingList()->listMask()->rectHeight(), listHeight);
        QCOMPARE(page->perConsultingList()->x(), 0.0);
        // The second list waits one full width to the right, just outside the screen, until a
        // switch brings it in.
        QCOMPARE(page->questionTabList()->x(), double(GlobalConstant::MAIN_WIDTH));
        QCOMPARE(page->myLoadItemId, ReplyWin::PATIENT_LIST);
        // The bar's frames count from 1 and the list ids from 0, so list 0 shows frame 1.
        QCOMPARE(page->replayTopBar->selectBn->currentFrame(), 1);
    }

    // Each row is a piece of a JSON object, without braces, that the test puts into a patient's
    // record. A date is cut at its first blank: "2026-12-01 09:30:00" shows as 2026-12-01.
    void rowsFromTheReply_data()
    {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("dot");

        QTest::newRow("both dates") << QByteArray(
                                           R"("lasttime": "2026-12-01 09:30:00", "nexttime": "2026-12-24 14:00:00",
                                                     "isnew": 1)")
                                    << "上次预约：2026-12-01 下次预约：2026-12-24" << true;
        QTest::newRow("last only: a trailing blank") << QByteArray(R"("lasttime": "2026-12-01 09:30:00", "nexttime": "",
                                                                     "isnew": 0)")
                                                     << "上次预约：2026-12-01 " << false;
        QTest::newRow("next only") << QByteArray(R"("lasttime": "", "nexttime": "2026-12-24 14:00:00", "isnew": "1")")
                                   << "下次预约：2026-12-24" << true;
        // An empty text for the flag counts as read, whereas "1" in the row before counts as
        // unread.
        QTest::newRow("neither") << QByteArray(R"("lasttime": "", "nexttime": "", "isnew": "")") << QString() << false;
        QTest::newRow("no blank: shown whole")
            << QByteArray(R"("lasttime": "2026-12-01", "nexttime": "明天", "isnew": true)")
            << "上次预约：2026-12-01 下次预约：明天" << true;
        QTest::newRow("cut at the first blank")
            << QByteArray(R"("lasttime": "2026-12-01 09:30 上午", "isnew": false)") << "上次预约：2026-12-01 " << false;
        QTest::newRow("members missing") << QByteArray(R"("name2": "x")") << QString() << false;
        // A number or an object where a date text belongs is treated as no date, and null as not
        // new; neither may spoil the rest of the row.
        QTest::newRow("members of other types")
            << QByteArray(R"("lasttime": 20261201, "nexttime": {"date": "2026-12-24"}, "isnew": null)") << QString()
            << false;
        QTest::newRow("a null date, a list for the flag")
            << QByteArray(R"("lasttime": null, "nexttime": "2026-12-24 14:00:00", "isnew": [1])")
            << "下次预约：2026-12-24" << true;
    }

    void rowsFromTheReply()
    {
        QFETCH(QByteArray, row);
        ScriptedHttpServer server;
        // Replaces the addresses that startApp() set. The sign-in is already done, so the scripted
        // server needs only the two list scripts.
        GlobalConstant::configure(server.baseUrl(), server.baseUrl(), server.baseUrl());
        server.json(QStringLiteral("/quorina/") + MessageScript,
                    R"({"result": 1, "resultlist": [{"uid": "7", "name": "王芳", "photo": "", )" + row + "}]}");
        // An empty but valid reply, so that the other list settles as well and does not disturb
        // the one being checked.
        server.json(QStringLiteral("/quorina/") + TabScript, R"({"result": 1, "resultlist": []})");
        ReplyWin* page = openPage();
        // Waits for the parsed reply itself, since the rows are made from it.
        QVERIFY(AppFixture::waitFor([&] { return page->perConsultingList()->advisoryObj().has_value(); }));

        const QList<PersonalConsultingCell*> cells = rowsOf<PersonalConsultingCell>(page->perConsultingList());
        QCOMPARE(cells.size(), 1);
        QCOMPARE(cells[0]->userNameTxt->text(), QStringLiteral("王芳"));
        QTEST(cells[0]->messageTxt->text(), "message");
        QTEST(cells[0]->promptRedDot->isVisible(), "dot");
        // The record has an empty photo address, and for that no picture object is made at all.
        QVERIFY(!cells[0]->mPhoto);
    }

    // The first three rows are successful replies without usable records, and all of them have to
    // end in the prompt. The last is a refusal, which must not look like an empty list.
    void emptyReplies_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("prompt");

        QTest::newRow("empty list") << QByteArray(R"({"result": 1, "resultlist": []})") << true;
        QTest::newRow("no list") << QByteArray(R"({"result": 1})") << true;
        // The list has three entries but none is an object, so none becomes a row.
        QTest::newRow("a list of no rows") << QByteArray(R"({"result": 1, "resultlist": [3, "x", null]})") << true;
        QTest::newRow("refused") << QByteArray(R"({"result": 0, "msg": "服务器忙"})") << false;
    }

    // An empty patient list shows the prompt; an empty tab list stays blank; a refusal shows the
    // retry prompt in both instead.
    void emptyReplies()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, prompt);
        ScriptedHttpServer server;
        GlobalConstant::configure(server.baseUrl(), server.baseUrl(), server.baseUrl());
        server.json(QStringLiteral("/quorina/") + MessageScript, reply);
        server.json(QStringLiteral("/quorina/") + TabScript, reply);
        ReplyWin* page = openPage();
        // Both conditions are needed: answered() says that both replies were sent, and the live
        // count that the app has taken them in.
        QVERIFY(AppFixture::waitFor([&] { return server.answered() == 2 && GetNetData::liveCount() == 0; }));

        const ListContent* patients = page->perConsultingList()->content();
        // The content holds one child of its own even when there is nothing to show, so 2 means
        // one prompt and 1, for the tab list below, means blank.
        QCOMPARE(patients->numChildren(), 2);
        const ListContent* tabs = page->questionTabList()->content();
        if (prompt) {
            const auto* cell = qobject_cast<TextPromptCell*>(patients->childAt(1));
            QVERIFY(cell);
            QCOMPARE(cell->txtPrompt->text(), QStringLiteral("没有医生留言咨询数据"));
            QCOMPARE(cell->y(), 0.0);
            QCOMPARE(tabs->numChildren(), 1);
        } else {
            // After a refusal both lists offer a retry, the tab list too, although it stays blank
            // when it is merely empty.
            QVERIFY(qobject_cast<RetryPrompt*>(patients->childAt(1)));
            QCOMPARE(tabs->numChildren(), 2);
            QVERIFY(qobject_cast<RetryPrompt*>(tabs->childAt(1)));
        }
    }

    // `start` and `shown` are list ids, 0 for the patients and 1 for the tabs. A swipe works only
    // towards the other list: left from the patients, right from the tabs.
    void switching_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<Action>("action");
        QTest::addColumn<int>("shown");

        QTest::newRow("patients: qSquare") << 0 << Action::QSquare << 1;
        QTest::newRow("patients: finger moving left") << 0 << Action::FingerLeft << 1;
        QTest::newRow("patients: finger moving right does nothing") << 0 << Action::FingerRight << 0;
        QTest::newRow("patients: perAdvisory again") << 0 << Action::PerAdvisory << 0;
        QTest::newRow("tabs: perAdvisory") << 1 << Action::PerAdvisory << 0;
        QTest::newRow("tabs: finger moving right") << 1 << Action::FingerRight << 0;
        QTest::newRow("tabs: finger moving left does nothing") << 1 << Action::FingerLeft << 1;
        QTest::newRow("tabs: qSquare again") << 1 << Action::QSquare << 1;
    }

    // A switch slides the old list out and the new one in, 0.2 s with a cubic ease-in each.
    void switching()
    {
        QFETCH(int, start);
        QFETCH(Action, action);
        QFETCH(int, shown);
        ReplyWin* page = openPage();
        QVERIFY(AppFixture::settled());
        // Brings the wanted list in first and lets its slide finish, so the measured one starts
        // from rest. For id 0 the list is there already.
        page->initReplyWin(start);
        m_app->clock().advance(ReplyWin::SWITCH_MS + ManualScheduler::FRAME_MS);
        // Indexed by list id, as is `away`, which holds where each list waits: the patients off
        // the left edge and the tabs off the right.
        ConsultSubList* const lists[2] = {page->perConsultingList(), page->questionTabList()};
        const double away[2] = {-GlobalConstant::MAIN_WIDTH, GlobalConstant::MAIN_WIDTH};

        act(page, lists[start], action);

        QCOMPARE(page->myLoadItemId, shown);
        QCOMPARE(page->replayTopBar->selectBn->currentFrame(), shown + 1);
        // A button press stores the list shown before it, even when that list stays. A swipe that
        // does nothing leaves the value alone, and that is still 0, either from the start or from
        // the switch that brought the tabs in.
        QCOMPARE(page->lastItemId,
                 shown == start && action != Action::PerAdvisory && action != Action::QSquare ? 0u : unsigned(start));
        // Half way, at the last frame drawn, the cubic ease-in has covered the cube of the time's share.
        const qint64 started = m_app->clock().now();
        m_app->clock().advance(ReplyWin::SWITCH_MS / 2);
        // Positions change only at whole frames, so the time is rounded down to one by integer
        // division. With a frame of 16 ms, 1100 would become 1088.
        const qint64 lastFrame = m_app->clock().now() / ManualScheduler::FRAME_MS * ManualScheduler::FRAME_MS;
        const double t = double(lastFrame - started) / ReplyWin::SWITCH_MS;
        // At t = 0.5 this is 0.125, so the incoming list still has 87.5 % of its way to go when
        // half the time is over.
        const double covered = t * t * t;
        const int other = 1 - shown;
        if (shown != start) {
            QCOMPARE(lists[shown]->x(), away[shown] * (1 - covered));
            // The tab list comes in opaque since it has never been faded out before this. The
            // patient list can come back only after having left, so it fades in from zero.
            QCOMPARE(lists[shown]->alpha(), shown == 1 ? 1.0 : covered);
            QCOMPARE(lists[other]->x(), away[other] * covered);
            QCOMPARE(lists[other]->alpha(), 1 - covered);
        } else {
            QCOMPARE(lists[shown]->x(), 0.0);
            QCOMPARE(lists[other]->x(), away[other]);
        }
        // The second half plus one frame, which makes sure that the last step of the slide has
        // been drawn.
        m_app->clock().advance(ReplyWin::SWITCH_MS / 2 + ManualScheduler::FRAME_MS);
        QCOMPARE(lists[shown]->x(), 0.0);
        QCOMPARE(lists[shown]->alpha(), 1.0);
        QCOMPARE(lists[other]->x(), away[other]);
        // The tab list waits off the right edge, still opaque, until it is first left.
        QCOMPARE(lists[other]->alpha(), other == 1 && start == 0 && shown == 0 ? 1.0 : 0.0);
    }

    // The home page's reminder shows this page with the patient list, whichever was shown.
    void homeReminderLandsOnThePatientList()
    {
        // Leaves the page on the tab list on purpose, so that landing on the patient list has to
        // come from the reminder and not from the page's starting state.
        ReplyWin* page = openPage();
        QVERIFY(AppFixture::settled());
        page->initReplyWin(ReplyWin::TAB_LIST);
        m_app->clock().advance(ReplyWin::SWITCH_MS + ManualScheduler::FRAME_MS);
        GlobalConstant::myContentWin->initContentWin(ContentWin::HOME_PAGE);
        auto* home = qobject_cast<RemindWin*>(GlobalConstant::myRemindWin.data());
        // Has to be set before setDoctorInfo(), which builds the home page's blocks, the reminders
        // among them, from this stored profile.
        GlobalConstant::myDoctorInfo =
            AppFixture::ask<DoctorInfoReply>([](Lifetime life, ReplyOk<DoctorInfoReply> ok, GetNetData::Fail fail) {
                Endpoints::doctorInfo(life, ok, fail);
            });
        home->setDoctorInfo();
        QVERIFY(AppFixture::settled());

        m_app->click(home->remindAffairs()->messageBn);
        m_app->clock().advance(ReplyWin::SWITCH_MS + ManualScheduler::FRAME_MS);

        QCOMPARE(GlobalConstant::myContentWin->myShowPageId, ContentWin::REPLY_PAGE);
        // The page has to be the same object as before: going home hides it and coming back must
        // not make a second one.
        QCOMPARE(GlobalConstant::myContentWin->page(ContentWin::REPLY_PAGE), page);
        QVERIFY(page->isVisible());
        QCOMPARE(page->myLoadItemId, ReplyWin::PATIENT_LIST);
        QCOMPARE(page->replayTopBar->selectBn->currentFrame(), 1);
        QCOMPARE(page->perConsultingList()->x(), 0.0);
        QCOMPARE(page->questionTabList()->x(), double(GlobalConstant::MAIN_WIDTH));
    }

    // Sets the limits from both sides: 249 ms opens and 250 does not, 19 units open and 20 do not.
    // Travel is given in screen pixels and judged in units.
    void tapOrDrag_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("ms");
        QTest::addColumn<QPointF>("travel");
        QTest::addColumn<bool>("opens");

        // The design is 720 wide, so 1080 gives a scale of 1.5: 29 pixels are 19.3 units and still
        // a tap, 30 pixels are 20 and no longer one.
        const QSize phone(720, 1280), wide(1080, 1920);
        QTest::newRow("still, 249 ms") << phone << 249 << QPointF() << true;
        QTest::newRow("still, 250 ms") << phone << 250 << QPointF() << false;
        QTest::newRow("19 units across") << phone << 100 << QPointF(19, 0) << true;
        QTest::newRow("20 units across") << phone << 100 << QPointF(20, 0) << false;
        // The short list follows the finger down (a pull); the travel counts on the screen, not in the row.
        QTest::newRow("19 units down, the short list follows") << phone << 100 << QPointF(0, 19) << true;
        QTest::newRow("20 units down, the short list follows") << phone << 100 << QPointF(0, 20) << false;
        QTest::newRow("myScale 1.5: 29 px is 19.3 units") << wide << 100 << QPointF(29, 0) << true;
        QTest::newRow("myScale 1.5: 30 px is 20 units") << wide << 100 << QPointF(30, 0) << false;
        QTest::newRow("a scroll drag") << phone << 400 << QPointF(0, 120) << false;
    }

    // A tap opens the patient's dialog and takes the dot away; anything else leaves both.
    void tapOrDrag()
    {
        QFETCH(QSize, screen);
        QFETCH(int, ms);
        QFETCH(QPointF, travel);
        QFETCH(bool, opens);
        startApp(screen);
        PersonalConsultingCell::dialogFactory = [](const QString& uid) { return standIn(uid); };
        // unreadRow() lets the replies in and picks a row with its dot showing; on a read row the
        // dot could not be seen to go away.
        PersonalConsultingCell* cell = unreadRow(openPage());
        QVERIFY(cell);
        // Fetched after openPage(), because each new frame brings its own layer.
        SecondLayerWin* layer = GlobalConstant::mySecondWin;

        stroke(cell->clickBn, ms, travel);

        // The window is there as soon as the finger is lifted; only its slide, checked below,
        // takes time.
        QCOMPARE(layer->numChildren(), opens ? 1 : 0);
        QCOMPARE(cell->promptRedDot->isVisible(), !opens);
        if (opens) {
            Node* window = layer->childAt(0);
            QCOMPARE(window->objectName(), cell->uid());
            // Past the end of the opening slide the window has to stand exactly at the left edge.
            m_app->clock().advance(SecondLayerWin::OPEN_MS + ManualScheduler::FRAME_MS);
            QCOMPARE(window->x(), 0.0);
        }
    }

    // While one detail window is there, no row opens another.
    void oneWindowAtATime()
    {
        PersonalConsultingCell::dialogFactory = [](const QString& uid) { return standIn(uid); };
        // The tab's id is a number, so it is turned into text to serve as the window's object
        // name.
        QuestionTabCell::tabWinFactory = [](qint64 tab) { return standIn(QString::number(tab)); };
        ReplyWin* page = openPage();
        QVERIFY(AppFixture::settled());
        const QList<PersonalConsultingCell*> cells = rowsOf<PersonalConsultingCell>(page->perConsultingList());
        SecondLayerWin* layer = GlobalConstant::mySecondWin;

        HeaderWin* header = GlobalConstant::myHeaderWin;
        // Remembered before any window opens, since the header has to return to it once the window
        // is closed.
        const QString tabTitle = header->titleTxt->text();
        stroke(cells[0]->clickBn, 100, QPointF());
        // A second tap right after the first, with the first window hardly in. It has to be
        // ignored, so the layer still holds the one for the first patient.
        stroke(cells[1]->clickBn, 100, QPointF());
        QCOMPARE(layer->numChildren(), 1);
        QCOMPARE(layer->childAt(0)->objectName(), cells[0]->uid());
        // Once in, the dialog's header names the patient; closed, the tab's title is back.
        m_app->clock().advance(SecondLayerWin::OPEN_MS + ManualScheduler::FRAME_MS);
        QCOMPARE(header->titleTxt->text(), cells[0]->userNameTxt->text());
        QVERIFY(header->titleTxt->text() != tabTitle);

        // Closed, the next tap opens: here a tab's question list, for its id.
        layer->clearWin(layer->childAt(0));
        // Until the closing slide is over the old window still counts as open and would keep the
        // next one from opening.
        m_app->clock().advance(SecondLayerWin::CLOSE_MS + 50);
        QCOMPARE(layer->numChildren(), 0);
        QCOMPARE(header->titleTxt->text(), tabTitle);
        page->initReplyWin(ReplyWin::TAB_LIST);
        m_app->clock().advance(ReplyWin::SWITCH_MS + ManualScheduler::FRAME_MS);
        const QList<QuestionTabCell*> tabs = rowsOf<QuestionTabCell>(page->questionTabList());
        // Uses the second row, so an id or title taken wrongly from the first one would be
        // noticed.
        stroke(tabs[1]->editQuestionBn, 100, QPointF());
        QCOMPARE(layer->numChildren(), 1);
        QCOMPARE(layer->childAt(0)->objectName(), QString::number(tabs[1]->tabId()));
        m_app->clock().advance(SecondLayerWin::OPEN_MS + ManualScheduler::FRAME_MS);
        QCOMPARE(header->titleTxt->text(), tabs[1]->tabNameTxt->text()); // the tab's questions name the tab
    }

    // Without a dialog to open a tap opens nothing and the dot stays.
    void tapWithoutDialogKeepsTheDot()
    {
        // States the precondition here, though cleanup() leaves the factory empty as well. The dot
        // may go only when a window really opens, because otherwise the message has not been read.
        PersonalConsultingCell::dialogFactory = {};
        PersonalConsultingCell* cell = unreadRow(openPage());
        QVERIFY(cell);
        stroke(cell->clickBn, 100, QPointF());
        QCOMPARE(GlobalConstant::mySecondWin->numChildren(), 0);
        QVERIFY(cell->promptRedDot->isVisible());
    }

    // Removed with the frame, page, bar and lists read empty in the registry; replies still on their way are dropped.
    void removalClearsTheMembers()
    {
        ReplyWin* page = openPage();
        const QPointer<ReplyWin> watched = page;
        QPointer<PersonalConsultingList> patients = page->perConsultingList();
        QVERIFY(GlobalConstant::myReplyTopBar);
        QCOMPARE(GlobalConstant::myPersonalConsultingList.data(), patients.data());
        QCOMPARE(GlobalConstant::myQuestionTabList.data(), page->questionTabList());
        // Makes sure that both lists' requests are still out when the frame goes; without them the
        // check for dropped replies would prove nothing.
        QVERIFY(GetNetData::liveCount() >= 2);

        GlobalConstant::myMainForm->removeFromParent();

        QVERIFY(!GlobalConstant::myReplyTopBar);
        QVERIFY(!GlobalConstant::myPersonalConsultingList);
        QVERIFY(!GlobalConstant::myQuestionTabList);
        QVERIFY(!GlobalConstant::myReplyWin);
        // Removal clears the registry at once but defers the deletion, which is why the page and
        // its lists can still be read below.
        QVERIFY2(watched, "released, not yet deleted");
        QVERIFY(AppFixture::settled());
        // By now the replies have had time to arrive, and the removed list must not have taken one
        // in or made rows from it.
        QVERIFY(!patients->advisoryObj());
        QCOMPARE(patients->content()->numChildren(), 0);
        AppFixture::flushDeletes();
        QVERIFY(!patients);
    }

private:
    // Carries out one action with real input events at the place where the button or list is on
    // screen. The swipes share one branch and differ only in direction.
    void act(ReplyWin* page, ConsultSubList* list, Action action)
    {
        switch (action) {
        case Action::PerAdvisory:
            m_app->click(page->replayTopBar->perAdvisory);
            break;
        case Action::QSquare:
            m_app->click(page->replayTopBar->qSquare);
            break;
        case Action::FingerLeft:
        case Action::FingerRight: {
            // Starts from the middle of the mask, which is the part of the list that can be seen,
            // and not from the list's content, which may be longer or shorter.
            const QPointF from = list->listMask()->mapToScreen(list->listMask()->localBounds().center());
            const double across = action == Action::FingerLeft ? -200 : 200;
            m_app->press(from);
            m_app->clock().advance(ManualScheduler::FRAME_MS);
            // The finger also drifts 30 pixels upwards, so the swipe has to be recognised by its
            // main direction and not only when it is exactly level.
            m_app->move(from + QPointF(across, -30));
            // The press lasts 150 ms altogether, as the frame before the move is taken off here.
            m_app->clock().advance(150 - ManualScheduler::FRAME_MS);
            m_app->release(from + QPointF(across, -30));
            break;
        }
        }
    }

    // Presses the middle of `area`, moves the finger by `travel` (pixels, one
    // frame after the press), holds until `ms` after the press and releases.
    void stroke(TouchArea* area, int ms, QPointF travel)
    {
        ::stroke(*m_app, area->mapToScreen(area->localBounds().center()), travel, ms);
    }

    // Waits for the replies first. Gives null when they do not settle or when every patient is
    // read, so callers have to check the result before using it.
    PersonalConsultingCell* unreadRow(ReplyWin* page)
    {
        if (!AppFixture::settled())
            return nullptr;
        for (PersonalConsultingCell* cell : rowsOf<PersonalConsultingCell>(page->perConsultingList()))
            if (cell->promptRedDot->isVisible())
                return cell;
        return nullptr;
    }

    // The consultation tab of a fresh frame.
    ReplyWin* openPage()
    {
        // Each call makes a new frame, so pointers into an earlier one must not be used
        // afterwards.
        buildMainFrame();
        GlobalConstant::myContentWin->initContentWin(ContentWin::REPLY_PAGE);
        return qobject_cast<ReplyWin*>(GlobalConstant::myReplyWin.data());
    }

    void startApp(QSize screen)
    {
        // Lets go of the old app before the new one is constructed; the assignment alone would
        // have both alive for a moment.
        m_app.reset();
        m_app = std::make_unique<AppFixture>(screen);
        // Has to come before the sign-in below, which goes to the address set here.
        m_server->configureApp();
        GlobalConstant::myStatWebView = m_app->webViews().create(m_app->stage());
        const QJsonObject reply = AppFixture::askRaw<LoginReply>([](Lifetime life, ReplyOk<LoginReply> ok,
                                                                    GetNetData::Fail fail) {
            Endpoints::doctorLogin(DataServerProcess::demoUser(), DataServerProcess::demoPassword(), life, ok, fail);
        });
        // Through QVariant the id comes out as text whether it was sent as a number or as a
        // string. An empty result means that the sign-in failed and is caught on the next line.
        GlobalConstant::myDoctorID = reply.value("uuid").toVariant().toString();
        QVERIFY2(!GlobalConstant::myDoctorID.isEmpty(), "the demo doctor could not sign in");
    }

    // Declared first so that it is destroyed last, after the app that talks to it.
    std::unique_ptr<DataServerProcess> m_server;
    std::unique_ptr<AppFixture> m_app;
};

// The test class is declared in a .cpp file, so moc's output for it has to be included below,
// where the class is already known.
QTEST_MAIN(TestReplyTab)
#include "tst_reply_tab.moc"
