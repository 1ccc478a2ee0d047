/*
 * Tests the tab bar at the foot of the main frame against a data server running beside the test.
 * One server serves the whole run, while init() builds a new application for each row and points
 * it at that server. A typical test builds the main frame, clicks a tab through the fixture, waits
 * until the requests have settled and then reads the badges, the tab frames, the server's journal
 * or the web view's loads. Tests that need the server to answer for a doctor call signIn() before
 * they build the frame.
 */
#include "AppFixture.h"
#include "AppSteps.h"
#include "DataServerProcess.h"

#include "display/Frames.h"
#include "display/Label.h"
#include "display/TouchArea.h"
#include "main/MainForm.h"
#include "static/GetNetData.h"
#include "static/GlobalConstant.h"
#include "static/net/Endpoints.h"
#include "static/net/ReplyMember.h"
#include "static/theme/Theme.h"
#include "win/ContentWin.h"
#include "win/FooterWin.h"
#include "win/HeaderWin.h"
#include "win/content/PageWin.h"
#include "win/content/Pages.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <memory>

namespace {

using Looks = QList<int>;

const QString NotificationScript = QStringLiteral("doctor_notification.php");
// How a badge reads: its number when shown, HIDDEN when hidden with an empty text.
const QString HIDDEN = QStringLiteral("hidden");

// The index in this array is the page id: pressTab() and the expected looks both count on this
// order.
std::array<Frames*, FooterWin::TAB_COUNT> tabsOf(const FooterWin* footer)
{
    return {footer->columnBn, footer->replyBn, footer->remindBn, footer->videoBn, footer->personalBn};
}

Looks looksOf(const FooterWin* footer)
{
    Looks looks;
    for (const Frames* tab : tabsOf(footer))
        looks.append(tab->currentFrame());
    return looks;
}

// A hidden badge that still carries a number must not pass as hidden: a leftover "3" gives "hidden
// with text 3", which equals no expected value and can be read in the failure message.
QString badgeState(const Node* badge, const Label* number)
{
    if (badge->isVisible())
        return number->text();
    return number->text().isEmpty() ? HIDDEN : QStringLiteral("hidden with text ") + number->text();
}

} // namespace

// Much here turns on the difference between the counts stored in the footer (messageNum,
// newBookingNum) and the badges that show them: a reply changes the first, and a press brings them
// into the second.
class TestFooter : public QObject {
    Q_OBJECT
private slots:
    // Runs once, before the first init(). A failed check here makes QtTest skip the tests, which
    // need the server and its counts.
    void initTestCase()
    {
        QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
        // The footer's press reports must find counts to show.
        QVERIFY(m_server.runCommand({"simulate", "message", "--patient", "3", "--text", "血压又高了"}));
        QVERIFY(m_server.runCommand({"simulate", "booking", "--patient", "3"}));
    }

    void init()
    {
        m_app = std::make_unique<AppFixture>();
        m_server.configureApp();
        GlobalConstant::myStatWebView = m_app->webViews().create(m_app->stage());
        Pages::registerAll();
    }

    void cleanup()
    {
        // The transport must not go while a request is still on its way.
        QVERIFY(AppFixture::settled());
        clearPageFactories();
        m_app.reset();
    }

    void startsWithBadgesHidden()
    {
        signIn();
        FooterWin* footer = buildFrame();
        QCOMPARE(footer->messageNum, 0);
        QCOMPARE(footer->newBookingNum, 0);
        QCOMPARE(badgeState(footer->message, footer->messageNumTxt), HIDDEN);
        QCOMPARE(badgeState(footer->video, footer->bookingNum), HIDDEN);
        QCOMPARE(looksOf(footer), Looks({1, 1, 1, 1, 1}));
        QCOMPARE(GlobalConstant::myFooterWin.data(), footer);
        QCOMPARE(footer->y(), 1280 - Theme::FooterHeight);
    }

    // Badges are set from the counts stored before the press, by the rules of the tab pressed.
    void badges_data()
    {
        QTest::addColumn<QList<int>>("presses");
        QTest::addColumn<int>("messages");
        QTest::addColumn<int>("bookings");
        QTest::addColumn<QString>("messageBadge");
        QTest::addColumn<QString>("bookingBadge");

        QTest::newRow("column shows both counts") << QList<int>{0} << 3 << 2 << "3"
                                                  << "2";
        QTest::newRow("a zero count hides its badge") << QList<int>{0} << 3 << 0 << "3" << HIDDEN;
        QTest::newRow("home shows both counts") << QList<int>{2} << 12 << 105 << "12"
                                                << "105";
        QTest::newRow("personal shows both counts") << QList<int>{4} << 1 << 4 << "1"
                                                    << "4";
        QTest::newRow("booking badge counts new bookings") << QList<int>{4} << 0 << 7 << HIDDEN << "7";
        QTest::newRow("consultation tab hides its badge") << QList<int>{1} << 3 << 2 << HIDDEN << "2";
        // Two presses: page 1 hides the message badge, then page 2 sets it again from the stored
        // 3, which the first press left untouched.
        QTest::newRow("message badge back on the next tab") << QList<int>{1, 2} << 3 << 2 << "3"
                                                            << "2";
        QTest::newRow("booking tab hides its badge") << QList<int>{3} << 3 << 2 << "3" << HIDDEN;
        QTest::newRow("booking badge back on the next tab") << QList<int>{3, 4} << 3 << 2 << "3"
                                                            << "2";
        QTest::newRow("a negative count hides") << QList<int>{0} << -1 << 2 << HIDDEN << "2";
    }

    void badges()
    {
        QFETCH(QList<int>, presses);
        QFETCH(int, messages);
        QFETCH(int, bookings);
        // Not signed in: every counts request is refused, so only the stored counts can show.
        FooterWin* footer = buildFrame();
        footer->messageNum = messages;
        footer->newBookingNum = bookings;
        for (int page : presses) {
            pressTab(footer, page);
            // Waiting after each press lets a refused request end before the next press or the
            // checks, so its outcome is part of what they see.
            QVERIFY(AppFixture::settled());
        }
        QTEST(badgeState(footer->message, footer->messageNumTxt), "messageBadge");
        QTEST(badgeState(footer->video, footer->bookingNum), "bookingBadge");
        QCOMPARE(footer->messageNum, messages);
        QCOMPARE(footer->newBookingNum, bookings);
    }

    // The reply of a press's own request updates the counts only; the next press shows them.
    void replyShowsAtTheNextPress()
    {
        signIn();
        // The expected numbers are read from the server instead of written down, so the test does
        // not depend on how much its data holds besides what initTestCase() added.
        const QJsonObject truth = serverCounts();
        const int messages = ReplyMember::countOf(truth, QStringLiteral("newmessage"));
        const int bookings = ReplyMember::countOf(truth, QStringLiteral("newbooking"));
        // With a zero count a badge would stay hidden before and after the second press, and the
        // test would show nothing.
        QVERIFY(messages > 0 && bookings > 0);

        FooterWin* footer = buildFrame();
        pressTab(footer, 0);
        QVERIFY(AppFixture::settled());
        QCOMPARE(footer->messageNum, messages);
        QCOMPARE(footer->newBookingNum, bookings);
        QCOMPARE(badgeState(footer->message, footer->messageNumTxt), HIDDEN);
        QCOMPARE(badgeState(footer->video, footer->bookingNum), HIDDEN);

        // Page 4 asks for no counts itself, so the numbers shown come from the reply to the first
        // press.
        pressTab(footer, 4);
        QCOMPARE(badgeState(footer->message, footer->messageNumTxt), QString::number(messages));
        QCOMPARE(badgeState(footer->video, footer->bookingNum), QString::number(bookings));
    }

    void press_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("asksCounts");
        QTest::addColumn<QString>("statQuery");

        QTest::newRow("column") << 0 << true << "?column=Article";
        QTest::newRow("consultations") << 1 << false << "?column=Consult";
        QTest::newRow("home") << 2 << true << "?column=Remind";
        QTest::newRow("bookings") << 3 << true << "?column=Booking";
        QTest::newRow("personal centre") << 4 << false << "?column=Personal";
    }

    // Each press shows its page with its title, asks for the counts on three tabs
    // and reports the page, also when the page shown does not change.
    void press()
    {
        QFETCH(int, page);
        QFETCH(bool, asksCounts);
        QFETCH(QString, statQuery);
        signIn();
        // Set after signIn(), which empties it. The address expected at the end is put together
        // without adding this source.
        GlobalConstant::mySource = QStringLiteral("store-7");
        FooterWin* footer = buildFrame();
        // The page is made first: what it loads for itself is not the footer's.
        GlobalConstant::myContentWin->setContentPage(page);
        QVERIFY(AppFixture::settled());
        m_server.clearJournal();
        const int statLoadsBefore = statLoads().size();

        // The second press finds the page already shown; it must ask and report just like the
        // first, hence the two requests and two addresses expected below.
        for (int time = 0; time < 2; ++time) {
            pressTab(footer, page);
            // A request starts at once or not at all.
            QCOMPARE(GetNetData::liveCount() > 0, asksCounts);
            QVERIFY(AppFixture::settled());
        }

        QCOMPARE(GlobalConstant::myContentWin->myShowPageId, page);
        QCOMPARE(GlobalConstant::myHeaderWin->titleTxt->text(), ContentWin::titleArr[page]);
        QVERIFY(GlobalConstant::myContentWin->page(page)->isVisible());

        // The booking tab's lists load on its first visit, and a page's pictures
        // (patients' photos) may still be coming; the footer asks only for counts.
        QList<DataServerProcess::Request> journal = m_server.journal();
        journal.removeIf([](const DataServerProcess::Request& request) {
            return !request.script().endsWith(QLatin1String(".php")) ||
                   request.script() == QLatin1String("doctor_booking_search.php") ||
                   request.script() == QLatin1String("doctor_schedule_list.php");
        });
        QCOMPARE(journal.size(), asksCounts ? 2 : 0);
        for (const DataServerProcess::Request& request : journal) {
            QCOMPARE(request.script(), NotificationScript);
            QCOMPARE(request.fieldNames(), QStringList{QStringLiteral("did")});
            QCOMPARE(request.field(QStringLiteral("did")), GlobalConstant::myDoctorID);
        }

        const QUrl expected(GlobalConstant::nStatURL + statQuery);
        // mid() keeps only what was loaded since the presses began, so anything loaded while the
        // frame was built does not count.
        QCOMPARE(statLoads().mid(statLoadsBefore), QList<QUrl>({expected, expected}));
    }

    // Frame 2 marks the tab of the page shown, except for home, which works the other way round:
    // it is at 1 on its own page and at 2 on the others. For page 3 that gives {1, 1, 2, 2, 1}.
    void frameJump_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<Looks>("looks");

        QTest::newRow("column") << 0 << Looks{2, 1, 2, 1, 1};
        QTest::newRow("consultations") << 1 << Looks{1, 2, 2, 1, 1};
        QTest::newRow("home") << 2 << Looks{1, 1, 1, 1, 1};
        QTest::newRow("bookings") << 3 << Looks{1, 1, 2, 2, 1};
        QTest::newRow("personal centre") << 4 << Looks{1, 1, 2, 1, 2};
        // Any other id keeps the looks it found (here those of the column page).
        QTest::newRow("below the range") << -1 << Looks{2, 1, 2, 1, 1};
        QTest::newRow("above the range") << 5 << Looks{2, 1, 2, 1, 1};
    }

    void frameJump()
    {
        QFETCH(int, page);
        FooterWin* footer = buildFrame();
        // Starting from page 0 leaves {2, 1, 2, 1, 1}, which differs from a new footer's {1, 1, 1,
        // 1, 1}, so the two rows out of range can tell kept looks from reset ones.
        footer->setFrameJump(0);
        footer->setFrameJump(page);
        QTEST(looksOf(footer), "looks");
    }

    // The looks follow a press too, before anything else of the press.
    void pressSetsLooks()
    {
        FooterWin* footer = buildFrame();
        pressTab(footer, 3);
        QCOMPARE(looksOf(footer), Looks({1, 1, 2, 2, 1}));
        // The booking lists' loading overlay takes touches until they are in.
        QVERIFY(AppFixture::settled());
        pressTab(footer, 2);
        QCOMPARE(looksOf(footer), Looks({1, 1, 1, 1, 1}));
    }

    // A count may come as a number or as text. What cannot be read as one gives 0, and a number
    // too large for int stops at the limit instead of wrapping: 1e12 gives the largest int, -1e12
    // the smallest.
    void countOf_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<int>("count");

        QTest::newRow("whole number") << QJsonValue(5) << 5;
        QTest::newRow("fraction is cut") << QJsonValue(3.7) << 3;
        QTest::newRow("text of digits") << QJsonValue(QStringLiteral("12")) << 12;
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << 0;
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << 0;
        QTest::newRow("text that is no number") << QJsonValue(QStringLiteral("many")) << 0;
        QTest::newRow("empty text") << QJsonValue(QString()) << 0;
        QTest::newRow("beyond an integer") << QJsonValue(1e12) << std::numeric_limits<int>::max();
        QTest::newRow("below an integer") << QJsonValue(-1e12) << std::numeric_limits<int>::min();
        QTest::newRow("an object") << QJsonValue(QJsonObject{{"n", 2}}) << 0;
    }

    void countOf()
    {
        QFETCH(QJsonValue, value);
        QJsonObject reply;
        // Undefined stands for a member that is not there at all, so the reply stays empty; null
        // is inserted and tests a different case.
        if (!value.isUndefined())
            reply.insert(QStringLiteral("newmessage"), value);
        QTEST(ReplyMember::countOf(reply, QStringLiteral("newmessage")), "count");
    }

    void removalEmptiesAndStopsTheTabs()
    {
        FooterWin* footer = buildFrame();
        const QPointer<FooterWin> watched = footer;
        // Collected before the removal, because afterwards the footer has no children left. The
        // areas are read again below while the deletion is still pending.
        QList<QPointer<TouchArea>> areas;
        for (int page = 0; page < FooterWin::TAB_COUNT; ++page)
            areas.append(footer->tabArea(page));

        footer->removeFromParent();

        QCOMPARE(footer->alpha(), 0.0);
        QCOMPARE(footer->numChildren(), 0);
        for (const QPointer<TouchArea>& area : areas)
            QVERIFY(!area->isActive());
        // The registry reads empty from the release on, before the footer is deleted.
        QVERIFY(GlobalConstant::myFooterWin.isNull());
        QVERIFY(watched);
        AppFixture::flushDeletes();
        QVERIFY(!watched);
    }

private:
    // Signs in through the real login request, so later requests can carry an id the server knows.
    // A failed check returns from this helper only; the calling test is marked failed but goes on.
    void signIn()
    {
        GlobalConstant::mySource = QString();
        const QJsonObject reply = AppFixture::askRaw<LoginReply>([](Lifetime life, ReplyOk<LoginReply> ok,
                                                                    GetNetData::Fail fail) {
            Endpoints::doctorLogin(DataServerProcess::demoUser(), DataServerProcess::demoPassword(), life, ok, fail);
        });
        // Going through QVariant accepts the id as number or text: 42 and "42" both give "42",
        // where QJsonValue::toString() would give an empty text for the number.
        GlobalConstant::myDoctorID = reply.value(QStringLiteral("uuid")).toVariant().toString();
        QVERIFY2(!GlobalConstant::myDoctorID.isEmpty(), "the demo doctor could not sign in");
    }

    // Asks with the footer's own kind of request but returns the raw reply, so a test can compare
    // the footer's counts with what the server said.
    static QJsonObject serverCounts()
    {
        return AppFixture::askRaw<NotificationReply>(
            [](Lifetime life, ReplyOk<NotificationReply> ok, GetNetData::Fail fail) {
                Endpoints::doctorNotification(Endpoints::NotificationFrom::Footer, life, ok, fail);
            });
    }

    // The main frame on screen, with the footer the registration installs.
    FooterWin* buildFrame()
    {
        auto* form = new MainForm();
        form->initMainForm();
        form->setX(0);
        return GlobalConstant::myFooterWin;
    }

    // Clicks the tab through the fixture instead of calling the footer, so an overlay lying over
    // the tab can take the touch.
    void pressTab(FooterWin* footer, int page) { m_app->click(tabsOf(footer)[page]); }

    // Reads the view created last, which must be the one init() made for the reports; a test that
    // creates another view afterwards would read that one instead.
    QList<QUrl> statLoads() const { return m_app->webViews().last()->loads(); }

    // Declared before m_app so that it is destroyed after it: the server outlives the applications
    // that ask it.
    DataServerProcess m_server;
    std::unique_ptr<AppFixture> m_app;
};

QTEST_MAIN(TestFooter)
#include "tst_footer.moc"
