#include "AppFixture.h"
#include "AppSteps.h"
#include "DataServerProcess.h"
#include "ScriptedHttpServer.h"

#include "display/Frames.h"
#include "display/Label.h"
#include "display/Picture.h"
#include "display/Rect.h"
#include "display/TouchArea.h"
#include "main/MainForm.h"
#include "static/EasingAction.h"
#include "static/GetNetData.h"
#include "static/GlobalConstant.h"
#include "static/input/TapTest.h"
#include "static/net/Endpoints.h"
#include "static/net/ReplyMember.h"
#include "static/theme/Theme.h"
#include "win/BrowserWin.h"
#include "win/ContentWin.h"
#include "win/FooterWin.h"
#include "win/HeaderWin.h"
#include "win/content/Pages.h"
#include "win/content/RemindAffairs.h"
#include "win/content/RemindTop.h"
#include "win/content/RemindWin.h"
#include "win/topmostWin/TopmostMc.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <memory>

namespace {

using Looks = QList<int>;
using Selection = QPair<int, int>;
using Path = QList<QPointF>;

// The ways a scripted request can go wrong. faultAnswer() turns the first three into replies that
// do arrive; NoAnswer gives a request that stays live until the clock passes the time-out, so the
// retry test has to count it separately.
enum class Fault { Html, ServerError, Refused, NoAnswer };

// Compared whole with the script name of a received request, and also appended to the path under
// which the scripted server answers, so it holds the bare file name without a slash.
const QString NotificationScript = QStringLiteral("doctor_notification.php");
const QString Placeholder = QStringLiteral("正在获取提醒…");
const QString HomeTitle = QStringLiteral("我的诊所");

// Stands in for the column, consultation and booking tabs: records which of
// its lists the home page chose, and what the header said at that moment.
class ListPage : public PageWin {
public:
    // Takes the registry slot by reference and writes itself into it, since the tests and the app
    // find a tab's page through its GlobalConstant pointer and not through the content window
    // alone.
    ListPage(WindowSlot<PageWin>& registry, ContentWin* content)
    {
        registry = this;
        content->addChild(this);
    }
    // Records the call and changes nothing on screen. The pair keeps the argument order, marker
    // first and then list, which is the order of the expected Selection values in the data tables.
    void selectSubList(int marker, int list) override
    {
        selections.append({marker, list});
        // Overwritten on each call, so it holds the title at the latest selection; the test that
        // reads it also checks that there was exactly one.
        titleWhenSelected = GlobalConstant::myHeaderWin->titleTxt->text();
    }
    QList<Selection> selections;
    QString titleWhenSelected;
};

// The slot is a template argument and not a function parameter, so each instantiation names its
// own slot and the factory lambda needs no capture.
template <WindowSlot<PageWin>* Registry> void registerListPage(int id)
{
    ContentWin::registerPage(id, [](ContentWin* content) { return new ListPage(*Registry, content); });
}

// Gives the frame numbers in the fixed order column, reply, remind, video, personal. In the
// expected lists 2 is a marked tab and 1 an unmarked one, so {2, 1, 2, 1, 1} means column and
// remind are marked.
Looks looksOf(const FooterWin* footer)
{
    Looks looks;
    for (const Frames* tab : {footer->columnBn, footer->replyBn, footer->remindBn, footer->videoBn, footer->personalBn})
        looks.append(tab->currentFrame());
    return looks;
}

// Goes through QVariant because the server may send a count as a number or as text: 12 and "12"
// both give "12". A missing member gives an empty string, not an error.
QString text(const QJsonObject& reply, const char* member)
{
    return reply.value(QLatin1String(member)).toVariant().toString();
}

} // namespace

// Needed for QFETCH and addColumn to carry the enum in a QVariant. The macro specialises a Qt
// template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Fault)

class TestRemind : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test function and again for each data row. The server has to be up first,
    // because startApp() configures the app from it and signs in over it.
    void init()
    {
        m_server = std::make_unique<DataServerProcess>();
        QVERIFY2(m_server->start(), qPrintable(m_server->errorString()));
        Pages::registerAll();
        registerListPage<&GlobalConstant::myColumnWin>(0);
        registerListPage<&GlobalConstant::myReplyWin>(1);
        registerListPage<&GlobalConstant::myVideoWin>(3);
        startApp(QSize(720, 1280));
    }

    // Runs after each data row too, so nothing a test set up in the app or on the server reaches
    // the next one.
    void cleanup()
    {
        // The transport must not go while a request is still on its way.
        QVERIFY(AppFixture::settled());
        clearPageFactories();
        // The app goes before the server it talks to, the reverse of the order in init().
        m_app.reset();
        m_server.reset();
    }

    // Checks the reminder block in two states: the placeholder in all four texts while the first
    // request is out, then the server's counts once the reply is in.
    void remindersAfterTheFirstReply()
    {
        RemindAffairs* affairs = buildHome(profile())->remindAffairs();
        const QList<Label*> texts{affairs->messageTxt, affairs->newBookingTxt, affairs->queuedBookingTxt,
                                  affairs->bloodPressTxt};
        for (const Label* label : texts)
            QCOMPARE(label->text(), Placeholder);

        QVERIFY(AppFixture::settled());
        // Read before reminders() below asks the notification endpoint again, so that this is the
        // page's own request and not the test's.
        const DataServerProcess::Request sent = m_server->lastRequest(NotificationScript);
        QCOMPARE(sent.fieldNames(), QStringList({"did", "source"}));
        QCOMPARE(sent.field(QStringLiteral("did")), GlobalConstant::myDoctorID);
        QCOMPARE(sent.field(QStringLiteral("source")), QStringLiteral("store-7"));

        // The expected values come from a second request to the same server, which works because
        // nothing changes its data between the two.
        const QJsonObject truth = reminders();
        QCOMPARE(affairs->messageTxt->text(), "您有 " + text(truth, "newmessage") + " 个咨询未查看");
        QCOMPARE(affairs->newBookingTxt->text(), "今天内您有 " + text(truth, "newbooking") + " 个新增预约单");
        QCOMPARE(affairs->queuedBookingTxt->text(), "今天内您有 " + text(truth, "queuedbooking") + " 个待执行视频问诊");
        QCOMPARE(affairs->bloodPressTxt->text(), "您有 " + text(truth, "newwarning") + " 条血压预警提示，请点击查看");
        QCOMPARE(affairs->warningURL, text(truth, "warningurl"));

        FooterWin* footer = GlobalConstant::myFooterWin;
        // The footer keeps numbers where the page shows text, so the expected values go through
        // countOf() and not text().
        QCOMPARE(footer->messageNum, ReplyMember::countOf(truth, QStringLiteral("newmessage")));
        QCOMPARE(footer->newBookingNum, ReplyMember::countOf(truth, QStringLiteral("newbooking")));
    }

    // Follows a real profile and ranking onto the page. The profile is handed in by the test,
    // while the page asks for the ranking itself, so the texts can be compared only after
    // settled().
    void profileFromTheServer()
    {
        const QJsonObject info = profile();
        RemindWin* home = buildHome(info);
        QVERIFY(AppFixture::settled());
        const RemindTop* top = home->remindTop();
        // Asked for separately as raw JSON, so the page's labels are compared with what the server
        // sent and not with the app's own parsed form.
        const QJsonObject ranking =
            AppFixture::askRaw<RankingReply>([](Lifetime life, ReplyOk<RankingReply> ok, GetNetData::Fail fail) {
                Endpoints::doctorRanking(life, ok, fail);
            });
        QCOMPARE(top->txtScore->text(), text(ranking, "strscore"));
        QCOMPARE(top->txtRank->text(), text(ranking, "rank"));
        QCOMPARE(top->txtName->text(), text(info, "name"));
        QCOMPARE(top->txtHospital->text(), text(info, "hospital") + " " + text(info, "department"));
        QCOMPARE(top->fansTxt->text(), text(info, "focuscount") + "位粉丝");

        // The doctor's photo comes over the placeholder, 100 x 100 at the frame's corner.
        Picture* photo = nullptr;
        // Pictures load in real time, so this polls instead of moving the clock. It wants two
        // direct children, the placeholder and the photo, with the later one visible; the later
        // child lies on top.
        QVERIFY(AppFixture::waitFor([&] {
            const QList<Picture*> pictures = top->mPhoto->findChildren<Picture*>(Qt::FindDirectChildrenOnly);
            photo = pictures.size() == 2 && pictures.last()->isVisible() ? pictures.last() : nullptr;
            return photo != nullptr;
        }));
        QCOMPARE(photo->localBounds(), QRectF(0, 0, RemindTop::PHOTO_SIZE, RemindTop::PHOTO_SIZE));
        QCOMPARE(QPointF(photo->x(), photo->y()), QPointF(0, 0));

        // The reminder block sits under the profile block and its mask reaches down to the footer.
        const RemindAffairs* affairs = home->remindAffairs();
        QCOMPARE(affairs->y(), top->height() + RemindWin::AFFAIRS_GAP);
        QVERIFY(affairs->mask());
        QCOMPARE(affairs->mask()->y(), affairs->y());
        // 1280 is the screen height given in init(). At 720 pixels wide one pixel is one unit, so
        // the header, the footer and the block's own offset can be subtracted directly.
        QCOMPARE(affairs->mask()->height(), 1280 - Theme::HeaderHeight - Theme::FooterHeight - affairs->y());
    }

    // Each row holds the profile as JSON, the expected text for followers and the three read
    // counts in the order blog, voice, video. The rows differ in JSON type, since counts have to
    // reach the labels unchanged whether they came as numbers or as text.
    void profileTexts_data()
    {
        QTest::addColumn<QByteArray>("profile");
        QTest::addColumn<QString>("fans");
        QTest::addColumn<QStringList>("reads");

        QTest::newRow("numbers") << QByteArray(R"({"focuscount": 12, "readcount_blog": 1024, "readcount_voice": 0,
                                                    "readcount_video": 3})")
                                 << "12位粉丝" << QStringList{"1024", "0", "3"};
        QTest::newRow("texts as they came") << QByteArray(R"({"focuscount": "12", "readcount_blog": "1.2万",
                                                               "readcount_voice": "07", "readcount_video": "3"})")
                                            << "12位粉丝" << QStringList{"1.2万", "07", "3"};
        // Fractions guard against a conversion to int on the way: 2.5 has to stay "2.5" and 10.25
        // must not turn into "10".
        QTest::newRow("fractions as they came") << QByteArray(R"({"focuscount": 2.5, "readcount_blog": 0.5,
                                                                   "readcount_voice": 10.25, "readcount_video": 1})")
                                                << "2.5位粉丝" << QStringList{"0.5", "10.25", "1"};
        // With no count the follower label keeps only its suffix and the read counts are empty,
        // not "0". This row brings its own name, which profileTexts() leaves in place.
        QTest::newRow("missing counts") << QByteArray(R"({"name": "周医生"})") << "位粉丝" << QStringList{"", "", ""};
    }

    void profileTexts()
    {
        // This local variable hides the static profile() function for the rest of the test;
        // nothing here asks the server for a profile.
        QFETCH(QByteArray, profile);
        QJsonObject info = QJsonDocument::fromJson(profile).object();
        // Fills in a name only where the row has none, as the argument of toString() is the
        // fallback. So most rows show 林医生 and the last one 周医生.
        info.insert(QStringLiteral("name"), info.value(QStringLiteral("name")).toString(QStringLiteral("林医生")));
        info.insert(QStringLiteral("title"), QStringLiteral("主任医师"));
        info.insert(QStringLiteral("hospital"), QStringLiteral("第一人民医院"));
        info.insert(QStringLiteral("department"), QStringLiteral("心内科"));
        const RemindTop* top = buildHome(info)->remindTop();

        QTEST(top->fansTxt->text(), "fans");
        QTEST(QStringList({top->blogCount->text(), top->audioCount->text(), top->videoCount->text()}), "reads");
        QCOMPARE(top->txtHospital->text(), QStringLiteral("第一人民医院 心内科"));
        QCOMPARE(top->txtTitle->text(), QStringLiteral("主任医师"));
        // The title follows the measured width of the name, so the expected position is worked out
        // from the label and not written as a fixed number.
        QCOMPARE(top->txtTitle->x(), top->txtName->x() + top->txtName->textWidth() + RemindTop::TITLE_GAP);
        // Without a photo only the placeholder shows.
        QCOMPARE(top->mPhoto->findChildren<Picture*>(Qt::FindDirectChildrenOnly).size(), 1);
    }

    // Starts from a good profile and spoils only the photo's address. The picture frame has to end
    // with the placeholder alone, and the rest of the block has to be filled as usual.
    void photoThatFailsIsIgnored()
    {
        QJsonObject info = profile();
        info.insert(QStringLiteral("photo"), m_server->baseUrl() + QStringLiteral("/no/such/photo.jpg"));
        const RemindTop* top = buildHome(info)->remindTop();
        QVERIFY(AppFixture::waitFor(
            [&] { return top->mPhoto->findChildren<Picture*>(Qt::FindDirectChildrenOnly).size() == 1; }));
        QCOMPARE(top->txtName->text(), text(info, "name"));
    }

    // The poll goes on every 20 s while another tab shows.
    void pollsEvery20Seconds()
    {
        // The first request goes out while the page is built, which is where the poll's interval
        // starts to count.
        buildHome(profile());
        QVERIFY(AppFixture::settled());
        GlobalConstant::myFooterWin->clickReplyBn();
        QVERIFY(!GlobalConstant::myRemindWin->isVisible());
        QVERIFY(AppFixture::settled());
        // Cleared only after the tab press has settled, so that the journal holds nothing but the
        // three polls that follow.
        m_server->clearJournal();

        for (int round = 0; round < 3; ++round) {
            // Stops 1 ms short of the interval and expects no request, then adds that 1 ms and
            // expects exactly one. This works because settled() leaves the manual clock where it
            // is; time added there would bring the next poll early.
            m_app->clock().advance(RemindAffairs::POLL_MS - 1);
            QCOMPARE(GetNetData::liveCount(), 0);
            m_app->clock().advance(1);
            QCOMPARE(GetNetData::liveCount(), 1);
            QVERIFY(AppFixture::settled());
        }
        const QList<DataServerProcess::Request> journal = pollsReceived();
        QCOMPARE(journal.size(), 3);
        for (const DataServerProcess::Request& request : journal)
            QCOMPARE(request.field(QStringLiteral("source")), QStringLiteral("store-7"));
    }

    // With a 20 000 ms interval the request goes out at 20 000 and its reply is read at 25 000. At
    // 39 999 nothing may be out, and at 40 000 the next request is. Counted from the reply it
    // would come only at 45 000.
    void nextPollCountsFromTheSendingNotTheReply()
    {
        buildHome(profile());
        QVERIFY(AppFixture::settled());
        m_server->clearJournal();
        m_app->clock().advance(RemindAffairs::POLL_MS);
        QCOMPARE(GetNetData::liveCount(), 1);
        // The reply is read only 5 s (of app time) after the request went out.
        m_app->clock().advance(5000);
        QVERIFY(AppFixture::settled());
        m_app->clock().advance(RemindAffairs::POLL_MS - 5000 - 1);
        QCOMPARE(GetNetData::liveCount(), 0);
        m_app->clock().advance(1);
        QCOMPARE(GetNetData::liveCount(), 1);
        QVERIFY(AppFixture::settled());
    }

    // New data reaches the texts and the footer's counts at the next poll, the badges at the next press.
    void pollKeepsTheFooterCounts()
    {
        RemindAffairs* affairs = buildHome(profile())->remindAffairs();
        QVERIFY(AppFixture::settled());
        FooterWin* footer = GlobalConstant::myFooterWin;
        // Both starting values are taken before the simulated events, so the checks below can
        // expect exactly one more of each, whatever the demo data holds.
        const int bookingsBefore = footer->newBookingNum;
        const QJsonObject before = reminders();

        // Changes the data on the server only. The app learns of it when the clock reaches the
        // next poll.
        QVERIFY(m_server->runCommand({"simulate", "booking", "--patient", "3"}));
        QVERIFY(m_server->runCommand({"simulate", "warning", "--patient", "3"}));
        m_app->clock().advance(RemindAffairs::POLL_MS);
        QVERIFY(AppFixture::settled());

        QCOMPARE(footer->newBookingNum, bookingsBefore + 1);
        const int warnings = ReplyMember::countOf(before, QStringLiteral("newwarning")) + 1;
        QCOMPARE(affairs->bloodPressTxt->text(), "您有 " + QString::number(warnings) + " 条血压预警提示，请点击查看");
        QCOMPARE(affairs->newBookingTxt->text(), "今天内您有 " + QString::number(bookingsBefore + 1) + " 个新增预约单");
        // The count behind the badge has already grown here, but a poll alone must not show the
        // badge.
        QVERIFY(!footer->video->isVisible());

        // A press on any tab but booking would do to bring the badge out; the personal tab has no
        // count of its own in these tests.
        footer->clickPersonalBn();
        QVERIFY(footer->video->isVisible());
        QCOMPARE(footer->bookingNum->text(), QString::number(bookingsBefore + 1));
    }

    // Clicks the same button twice, before and after the first reply, because the address of the
    // page to open arrives with that reply.
    void warningPage()
    {
        RemindAffairs* affairs = buildHome(profile())->remindAffairs();
        // startApp() has already made a web view for the statistics, so the check compares with
        // this count and not with zero.
        const int views = m_app->webViews().created().size();
        // No reply yet: nothing to open.
        m_app->click(affairs->bloodpressBn);
        QVERIFY(!GlobalConstant::myBrowserWin);
        QCOMPARE(m_app->webViews().created().size(), views);

        QVERIFY(AppFixture::settled());
        QVERIFY(!affairs->warningURL.isEmpty());
        m_app->click(affairs->bloodpressBn);
        BrowserWin* browser = GlobalConstant::myBrowserWin;
        QVERIFY(browser);
        // QCOMPARE wants both sides of one type, hence the cast of the layer to Node.
        QCOMPARE(browser->parentNode(), static_cast<Node*>(GlobalConstant::myTopmostMc.data()));
        QVERIFY(browser->myControl);
        QCOMPARE(m_app->webViews().last()->loads(), QList<QUrl>{QUrl(affairs->warningURL)});
    }

    // Selection holds the footer's marker and then the list's index. The marker is one more than
    // the index here: sound reads give (2, 1) and video reads (3, 2).
    void profileButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<Selection>("selection");

        QTest::newRow("column") << "columnBn" << Selection(1, 0);
        QTest::newRow("blog reads") << "blogBn" << Selection(1, 0);
        QTest::newRow("sound reads") << "soundBn" << Selection(2, 1);
        QTest::newRow("video reads") << "videoBn" << Selection(3, 2);
    }

    // Each shows the column tab with one of its lists, marked in the footer, without a tab press.
    void profileButtons()
    {
        QFETCH(QString, button);
        const RemindTop* top = buildHome(profile())->remindTop();
        QVERIFY(AppFixture::settled());
        // The data rows are made before the page exists, so they carry a button's name, and this
        // map turns it into the button of the page just built.
        const std::map<QString, TouchArea*> buttons{
            {"columnBn", top->columnBn}, {"blogBn", top->blogBn}, {"soundBn", top->soundBn}, {"videoBn", top->videoBn}};
        // Taken before the click, so the last check can show that this way into the tab adds no
        // statistics load, unlike a press on the tab itself.
        const int statLoads = m_stat->loads().size();

        m_app->click(buttons.at(button));

        QCOMPARE(GlobalConstant::myHeaderWin->titleTxt->text(), QStringLiteral("专栏管理"));
        QCOMPARE(GlobalConstant::myContentWin->myShowPageId, 0);
        QVERIFY(GlobalConstant::myColumnWin->isVisible());
        QVERIFY(!GlobalConstant::myRemindWin->isVisible());
        // The column tab is marked while the home tab keeps its mark, because nothing pressed the
        // footer and so nothing cleared the old one.
        QCOMPARE(looksOf(GlobalConstant::myFooterWin), Looks({2, 1, 2, 1, 1}));
        auto* column = static_cast<ListPage*>(GlobalConstant::myColumnWin.data());
        // value(0) gives a default pair of (0, 0) when nothing was recorded, so a missing
        // selection fails the comparison instead of reading past the list.
        QTEST(column->selections.value(0), "selection");
        QCOMPARE(column->selections.size(), 1);
        QCOMPARE(GetNetData::liveCount(), 0);
        QCOMPARE(m_stat->loads().size(), statLoads);
    }

    // The empty object makes buildHome() clear the stored profile. The click must then do nothing
    // at all: the page stays, and the column page is not even created, so its registry slot is
    // still null.
    void profileButtonsWaitForTheProfile()
    {
        RemindTop* top = buildHome(QJsonObject())->remindTop();
        m_app->click(top->soundBn);
        QCOMPARE(GlobalConstant::myContentWin->myShowPageId, ContentWin::HOME_PAGE);
        QVERIFY(!GlobalConstant::myColumnWin);
    }

    // The badge columns say what is left after the press: the tab that was pressed loses its badge
    // and the other one keeps its own. Both booking reminders lead to the same tab, so their rows
    // differ only in the button.
    void reminderShortcuts_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("page");
        QTest::addColumn<Looks>("looks");
        QTest::addColumn<bool>("messageBadge");
        QTest::addColumn<bool>("bookingBadge");
        QTest::addColumn<QString>("statQuery");

        QTest::newRow("consultations") << "messageBn" << 1 << Looks{1, 2, 2, 1, 1} << false << true
                                       << "?column=Consult";
        QTest::newRow("new bookings") << "newBookingBn" << 3 << Looks{1, 1, 2, 2, 1} << true << false
                                      << "?column=Booking";
        QTest::newRow("bookings due today")
            << "queuedBookingBn" << 3 << Looks{1, 1, 2, 2, 1} << true << false << "?column=Booking";
    }

    // A reminder shows its tab with the first list chosen, then presses that tab in the footer.
    void reminderShortcuts()
    {
        QFETCH(QString, button);
        QFETCH(int, page);
        RemindAffairs* affairs = buildHome(profile())->remindAffairs();
        QVERIFY(AppFixture::settled());
        FooterWin* footer = GlobalConstant::myFooterWin;
        // Set by hand, and only after settled(), so that no reply overwrites them. Both have to be
        // above zero, or a hidden badge would prove nothing about the press.
        footer->messageNum = 4;
        footer->newBookingNum = 5;
        const std::map<QString, TouchArea*> buttons{{"messageBn", affairs->messageBn},
                                                    {"newBookingBn", affairs->newBookingBn},
                                                    {"queuedBookingBn", affairs->queuedBookingBn}};

        m_app->click(buttons.at(button));

        QCOMPARE(GlobalConstant::myContentWin->myShowPageId, page);
        QCOMPARE(GlobalConstant::myHeaderWin->titleTxt->text(), ContentWin::titleArr[page]);
        QTEST(looksOf(footer), "looks");
        QTEST(footer->message->isVisible(), "messageBadge");
        QTEST(footer->video->isVisible(), "bookingBadge");
        QFETCH(QString, statQuery);
        // The press in the footer loads the statistics page with the tab's own query, which tells
        // this way in from the profile buttons above.
        QCOMPARE(m_stat->loads().last(), QUrl(GlobalConstant::nStatURL + statQuery));

        // Page ids 1 and 3 are registered as ListPage in init(), which is what makes the cast
        // valid.
        auto* shown = static_cast<ListPage*>(GlobalConstant::myContentWin->page(page));
        QCOMPARE(shown->selections, QList<Selection>{Selection(1, 0)});
        // The list is chosen before the footer's press gives the tab its title.
        QCOMPARE(shown->titleWhenSelected, HomeTitle);
    }

    // A drag on the reminders scrolls them and opens nothing.
    void reminderBlockScrolls()
    {
        // A screen short enough for the reminders to overflow their mask.
        startApp(QSize(720, 1000));
        // Built again here because startApp() has just replaced the app that init() made.
        RemindAffairs* affairs = buildHome(profile())->remindAffairs();
        QVERIFY(AppFixture::settled());
        const double home = affairs->y();
        const QPointF start = affairs->messageBn->mapToScreen(affairs->messageBn->localBounds().center());

        m_app->press(start);
        // Moves the finger down 100 pixels in ten steps with one frame between them, so the
        // scrolling sees a drag and not a single jump.
        for (int step = 1; step <= 10; ++step) {
            m_app->clock().advance(ManualScheduler::FRAME_MS);
            m_app->move(start + QPointF(0, 10 * step));
        }
        m_app->clock().advance(ManualScheduler::FRAME_MS);
        // Asks only for more than 50 of the finger's 100 pixels, which leaves room for a list that
        // follows more slowly than the finger.
        QVERIFY(affairs->y() > home + 50);
        m_app->clock().advance(300);
        m_app->release(start + QPointF(0, 100));
        // Waits out the bounce with some time to spare, since the checks below want the block
        // exactly back at its starting place.
        m_app->clock().advance(EasingAction::BOUNCE_MS + 100);

        QCOMPARE(affairs->y(), home);
        QCOMPARE(GlobalConstant::myContentWin->myShowPageId, ContentWin::HOME_PAGE);
    }

    // The loops give twelve rows, four durations by three distances. 249 ms with 19 units opens
    // both, 400 ms with 19 units opens the card only, and 20 units opens neither, however quick
    // the press was.
    void cardsOpenOnReleaseRowsOnlyWhenQuick_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("ms");
        QTest::addColumn<Path>("path"); // screen pixels from the press
        QTest::addColumn<bool>("cardOpens");
        QTest::addColumn<bool>("rowTaps");
        const QSize phone(720, 1000);
        // Down the list, which carries both with the finger: the travel counts on the screen for both,
        // and a row keeps the time limit too.
        for (const int ms : {100, 249, 400, 2000})
            for (const int units : {0, 19, 20})
                QTest::addRow("%d ms, %d units down", ms, units)
                    << phone << ms << Path{QPointF(0, units)} << (units < 20) << (ms < 250 && units < 20);
        // The finger ends where it started, yet nothing may open: what counts is how far it went
        // during the press, not where it was released.
        QTest::newRow("400 ms, 40 units down and back") << phone << 400 << Path{{0, 40}, {0, 0}} << false << false;
        QTest::newRow("100 ms, 19 units across") << phone << 100 << Path{{19, 0}} << true << true;
        QTest::newRow("100 ms, 20 units across") << phone << 100 << Path{{20, 0}} << false << false;
        // At twice the design width a unit is two pixels.
        QTest::newRow("scale 2, 400 ms, 19 units down") << QSize(1440, 2000) << 400 << Path{{0, 38}} << true << false;
        // 40 pixels at scale 2 are 20 units, the first distance that no longer opens. The row
        // before stays at 38 pixels, which is 19 units.
        QTest::newRow("scale 2, 400 ms, 20 units down") << QSize(1440, 2000) << 400 << Path{{0, 40}} << false << false;
    }

    // A reminder card is a button: it opens on release however long the press,
    // unless the finger travelled 20 units. A list row in the same list also keeps the 250 ms limit.
    void cardsOpenOnReleaseRowsOnlyWhenQuick()
    {
        QFETCH(QSize, screen);
        QFETCH(int, ms);
        QFETCH(Path, path);
        QFETCH(bool, cardOpens);
        QFETCH(bool, rowTaps);
        // Replaces the app from init(), as the screen size is fixed when the fixture is made and
        // differs between rows.
        startApp(screen);
        RemindAffairs* affairs = buildHome(profile())->remindAffairs();
        QVERIFY(AppFixture::settled());

        // A row of the tap test for list rows where the second card lies, that card out of the way.
        affairs->newBookingBn->setActive(false);
        // A child of the reminder block, so it moves with the list under the finger just as the
        // cards do.
        auto* row = new TouchArea(affairs->newBookingBn->width(), affairs->newBookingBn->height(), affairs);
        // Maps the card's corner to the screen and back into the block's coordinates, which gives
        // the right place even if the card does not sit directly in the block.
        const QPointF corner = affairs->mapFromScreen(affairs->newBookingBn->mapToScreen({}));
        row->setPos(corner.x(), corner.y());
        int rowTapCount = 0;
        new TapTest(row, [&] { ++rowTapCount; });
        strokeOn(row, ms, path);
        QCOMPARE(rowTapCount, rowTaps ? 1 : 0);
        QCOMPARE(GlobalConstant::myContentWin->myShowPageId, ContentWin::HOME_PAGE);

        // Comes after the row's stroke because a card that opens leaves the home page. strokeOn()
        // has let the list settle by then, so the card is back at its place.
        strokeOn(affairs->messageBn, ms, path);
        QCOMPARE(GlobalConstant::myContentWin->myShowPageId,
                 cardOpens ? ContentWin::REPLY_PAGE : ContentWin::HOME_PAGE);
    }

    // Covers one failing script at a time and both together. The names have to match those in the
    // test's script list, because the failing ones are looked up there by text.
    void homeAsksAgainForWhatFailed_data()
    {
        QTest::addColumn<QStringList>("failing");
        QTest::addColumn<Fault>("fault");
        const QString info = QStringLiteral("doctor_info.php");
        const QString ranking = QStringLiteral("doctor_ranking.php");
        QTest::newRow("profile: HTML page") << QStringList{info} << Fault::Html;
        QTest::newRow("profile: status 500") << QStringList{info} << Fault::ServerError;
        QTest::newRow("profile: refused") << QStringList{info} << Fault::Refused;
        QTest::newRow("ranking: refused") << QStringList{ranking} << Fault::Refused;
        QTest::newRow("ranking: no answer") << QStringList{ranking} << Fault::NoAnswer;
        QTest::newRow("both: HTML page") << QStringList{info, ranking} << Fault::Html;
    }

    // A profile or ranking that failed is asked for again with each poll, one
    // request at a time, until it comes; from then on only the reminders are polled.
    void homeAsksAgainForWhatFailed()
    {
        QFETCH(QStringList, failing);
        QFETCH(Fault, fault);
        const QStringList scripts{QStringLiteral("doctor_info.php"), QStringLiteral("doctor_ranking.php"),
                                  NotificationScript};
        ScriptedHttpServer server;
        // Done after init() has signed in against the data server, since the scripted server has
        // no login script. From here on all three addresses lead to it.
        GlobalConstant::configure(server.baseUrl(), server.baseUrl(), server.baseUrl());
        const auto scriptAll = [&](bool withFaults) {
            for (const QString& script : scripts) {
                const QString path = QStringLiteral("/quorina/") + script;
                if (withFaults && failing.contains(script))
                    server.script(path, faultAnswer(fault));
                else
                    server.json(path, goodReply(script));
            }
        };
        // Running totals since the server started, not counts per round. The first load sends each
        // script once.
        QMap<QString, int> expected{{scripts[0], 1}, {scripts[1], 1}, {scripts[2], 1}};
        // Compares the exact totals, so one request too many fails just as a missing one does.
        const auto sentAsExpected = [&] {
            for (const QString& script : scripts)
                if (countSent(server, script) != expected[script])
                    return false;
            return true;
        };
        // Lets the replies in and waits out the time-outs of those that never come.
        const auto awaitReplies = [&](int unanswered) {
            // Waits for two things together: that the requests have arrived, and that only the
            // ones without an answer are still live. The first alone would let the clock jump
            // while a good reply is on its way.
            QVERIFY(AppFixture::waitFor([&] { return sentAsExpected() && GetNetData::liveCount() == unanswered; }));
            // Moved in every round, also when nothing hangs, so each round uses up the same time
            // and tick() can rely on it.
            m_app->clock().advance(GetNetData::TIMEOUT_MS);
            AppFixture::flushDeletes();
            QCOMPARE(GetNetData::liveCount(), 0);
        };
        // The poll's next tick: the reminders and one request of each kind still missing, never a second.
        const auto tick = [&](bool stillMissing) {
            // awaitReplies() has already used TIMEOUT_MS of the interval, so only the rest is
            // added and the two together come to one POLL_MS.
            m_app->clock().advance(RemindAffairs::POLL_MS - GetNetData::TIMEOUT_MS);
            // One request for the reminders plus one for each script still missing: 2 when the
            // profile alone failed, 3 when both did.
            QCOMPARE(GetNetData::liveCount(), 1 + (stillMissing ? int(failing.size()) : 0));
            for (const QString& script : scripts)
                expected[script] += script == NotificationScript || (stillMissing && failing.contains(script));
        };
        // The number of requests that stay live until they time out; zero for the faults that do
        // send a reply.
        const int hanging = fault == Fault::NoAnswer ? int(failing.size()) : 0;
        // The answers have to be in place before getDoctorInfo() sends the first request.
        scriptAll(true);
        MainForm* form = buildMainFrame();
        form->getDoctorInfo();

        // The page is there with the reminders even while the profile is missing.
        QVERIFY(AppFixture::waitFor([] {
            auto* home = qobject_cast<RemindWin*>(GlobalConstant::myRemindWin.data());
            return home && home->remindAffairs();
        }));
        auto* home = qobject_cast<RemindWin*>(GlobalConstant::myRemindWin.data());
        const RemindTop* top = home->remindTop();
        // After this the first round is over: the good replies are shown and the bad ones have
        // failed or timed out.
        awaitReplies(hanging);
        QCOMPARE(home->remindAffairs()->messageTxt->text(), QStringLiteral("您有 2 个咨询未查看"));
        QCOMPARE(top->txtName->text().isEmpty(), failing.contains(scripts[0]));
        QCOMPARE(top->soundBn->isActive(), !failing.contains(scripts[0]));
        // The score shows a dash until a ranking arrives, while the doctor's name is simply empty
        // without a profile.
        QCOMPARE(top->txtScore->text(), failing.contains(scripts[1]) ? QStringLiteral("-") : QStringLiteral("4.8"));

        // Still failing at the first tick; the server is good again for the second.
        tick(true);
        awaitReplies(hanging);
        QVERIFY(top->txtName->text().isEmpty() || !failing.contains(scripts[0]));
        // Switched while no request is out, so the whole of the next round meets the repaired
        // server.
        scriptAll(false);
        tick(true);
        awaitReplies(0);
        QCOMPARE(top->txtName->text(), QStringLiteral("林医生"));
        QCOMPARE(top->fansTxt->text(), QStringLiteral("12位粉丝"));
        QVERIFY(top->soundBn->isActive());
        QCOMPARE(top->txtScore->text(), QStringLiteral("4.8"));
        QCOMPARE(top->txtRank->text(), QStringLiteral("12"));
        // A late profile has to reach the shared copy as well as this page, because other parts of
        // the app read it from there.
        QVERIFY(GlobalConstant::myDoctorInfo);
        QCOMPARE(GlobalConstant::myDoctorInfo->name, QStringLiteral("林医生"));

        // Once both have come, the poll asks for the reminders alone.
        for (int round = 0; round < 2; ++round) {
            tick(false);
            awaitReplies(0);
        }
        // By now the reminders have been asked for five times, a script that failed three times
        // and one that did not fail once.
        QVERIFY(sentAsExpected());
    }

    // Takes the whole frame away and lets three intervals pass. A timer that outlived the page
    // would show up as a live request or in the journal.
    void removalStopsThePoll()
    {
        RemindWin* home = buildHome(profile());
        // A QPointer turns null by itself when the object is deleted, which the last check relies
        // on.
        QPointer<RemindAffairs> affairs = home->remindAffairs();
        QVERIFY(AppFixture::settled());
        m_server->clearJournal();

        GlobalConstant::myMainForm->removeFromParent();
        // The block can still be read here because its deletion is deferred until flushDeletes().
        QCOMPARE(affairs->numChildren(), 0);
        m_app->clock().advance(3 * RemindAffairs::POLL_MS);

        QCOMPARE(GetNetData::liveCount(), 0);
        QVERIFY(pollsReceived().isEmpty());
        // The page registry keeps its entry for the frame's life; the window itself is gone.
        AppFixture::flushDeletes();
        QVERIFY(!affairs);
    }

private:
    // Html and Refused keep the default status, so the app has to notice them from the body: one
    // is no JSON at all, the other is valid JSON with a result of 0.
    static ScriptedHttpServer::Answer faultAnswer(Fault fault)
    {
        ScriptedHttpServer::Answer answer;
        switch (fault) {
        case Fault::Html:
            answer.contentType = "text/html";
            answer.body = "<html><body>Bad gateway</body></html>";
            break;
        case Fault::ServerError:
            answer.status = 500;
            answer.contentType = "text/plain";
            answer.body = "Internal Server Error";
            break;
        case Fault::Refused:
            answer.body = R"({"result": 0, "msg": "服务器忙"})";
            break;
        case Fault::NoAnswer:
            // Held, never sent: the request times out.
            answer.body = R"({"result": 1})";
            answer.delayMs = -1;
            break;
        }
        return answer;
    }

    // Any script that is neither the profile nor the ranking gets the reminders. The rank is a
    // number and the score a text, so both forms pass through the page.
    static QByteArray goodReply(const QString& script)
    {
        if (script == QLatin1String("doctor_info.php"))
            return R"({"result": 1, "name": "林医生", "title": "主任医师", "focuscount": 12})";
        if (script == QLatin1String("doctor_ranking.php"))
            return R"({"result": 1, "strscore": "4.8", "rank": 12})";
        return R"({"result": 1, "newmessage": 2, "newbooking": 1, "queuedbooking": 0, "newwarning": 0,
                   "warningurl": ""})";
    }

    static int countSent(const ScriptedHttpServer& server, const QString& script)
    {
        int n = 0;
        // Adds one for each path that ends with a slash and the name. The slash keeps a longer
        // script name with the same ending from being counted.
        for (const ScriptedHttpServer::Request& request : server.received())
            n += request.path().endsWith(QLatin1Char('/') + script);
        return n;
    }

    // The reminder polls the server received since the journal was cleared. Pictures the
    // home page asked for before may still arrive meanwhile; they are no poll.
    QList<DataServerProcess::Request> pollsReceived()
    {
        // Works on a copy, so the filter leaves the server's journal as it was.
        QList<DataServerProcess::Request> polls = m_server->journal();
        polls.removeIf([](const DataServerProcess::Request& r) { return r.script() != NotificationScript; });
        return polls;
    }

    // Presses the middle of `area`, moves the finger along `path` (pixels from
    // the press, one point a frame), holds until `ms` after the press and releases.
    void strokeOn(TouchArea* area, int ms, const Path& path)
    {
        const QPointF start = area->mapToScreen(area->localBounds().center());
        m_app->press(start);
        // Remembers the last point, so the release happens where the finger is; with an empty path
        // that is the point of the press.
        QPointF at = start;
        for (const QPointF& step : path) {
            m_app->clock().advance(ManualScheduler::FRAME_MS);
            at = start + step;
            m_app->move(at);
        }
        // The steps have already used one frame each, so only the rest is waited for and the press
        // lasts `ms` in all. `ms` must therefore be no shorter than the path's frames together.
        m_app->clock().advance(ms - ManualScheduler::FRAME_MS * path.size());
        m_app->release(at);
        // The list settles back before anything else is pressed.
        m_app->clock().advance(EasingAction::BOUNCE_MS + 100);
    }

    // A fresh window of `screen` pixels, signed in as the demo doctor.
    void startApp(QSize screen)
    {
        // Destroys the old app first. Without this the new fixture would be constructed while the
        // old one still exists, because the assignment below releases it only afterwards.
        m_app.reset();
        m_app = std::make_unique<AppFixture>(screen);
        m_server->configureApp();
        // Made first after the fixture, so that last() on the next line is this view. Later views,
        // such as the warning page's, do not change m_stat.
        GlobalConstant::myStatWebView = m_app->webViews().create(m_app->stage());
        m_stat = m_app->webViews().last();
        // The tests look for this value in the `source` field of the reminder requests.
        GlobalConstant::mySource = QStringLiteral("store-7");
        signIn();
    }

    // The identifier from the reply becomes myDoctorID, which the requests then carry as `did`. It
    // has to run after configureApp(), which tells the app where the server is.
    void signIn()
    {
        const QJsonObject reply = AppFixture::askRaw<LoginReply>([](Lifetime life, ReplyOk<LoginReply> ok,
                                                                    GetNetData::Fail fail) {
            Endpoints::doctorLogin(DataServerProcess::demoUser(), DataServerProcess::demoPassword(), life, ok, fail);
        });
        GlobalConstant::myDoctorID = text(reply, "uuid");
        QVERIFY2(!GlobalConstant::myDoctorID.isEmpty(), "the demo doctor could not sign in");
    }

    static QJsonObject profile()
    {
        // Asks through the app's own endpoint but returns the raw JSON, so a test can alter it
        // before it goes to buildHome().
        return AppFixture::askRaw<DoctorInfoReply>(
            [](Lifetime life, ReplyOk<DoctorInfoReply> ok, GetNetData::Fail fail) {
                Endpoints::doctorInfo(life, ok, fail);
            });
    }

    static QJsonObject reminders()
    {
        // Sends a real request, so a test that looks at the journal or at the last request has to
        // do so before calling this.
        return AppFixture::askRaw<NotificationReply>(
            [](Lifetime life, ReplyOk<NotificationReply> ok, GetNetData::Fail fail) {
                Endpoints::doctorNotification(Endpoints::NotificationFrom::Home, life, ok, fail);
            });
    }

    // The main frame on screen under the top-most layer, its home page built for `info`.
    RemindWin* buildHome(const QJsonObject& info)
    {
        buildMainFrame();
        // An empty object stands for a profile that never came.
        if (info.isEmpty())
            GlobalConstant::myDoctorInfo.reset();
        else
            GlobalConstant::myDoctorInfo = DoctorInfoReply::parse(info);
        auto* home = qobject_cast<RemindWin*>(GlobalConstant::myRemindWin.data());
        // Builds the page's contents from the stored profile, so that has to be set or cleared
        // first. The requests it starts are still out when this function returns.
        home->setDoctorInfo();
        return home;
    }

    // Declared before the app, so that it is destroyed after it should cleanup() stop early:
    // members go in reverse order.
    std::unique_ptr<DataServerProcess> m_server;
    std::unique_ptr<AppFixture> m_app;
    // Does not own the view, which comes from the app's fixture; the pointer turns null when the
    // view is deleted.
    QPointer<RecordingWebView> m_stat;
};

QTEST_MAIN(TestRemind)
#include "tst_remind.moc"
