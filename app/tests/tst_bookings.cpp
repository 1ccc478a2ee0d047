/*
 * Checks the untreated booking list and the schedule list inside the assembled app: the rows and
 * date bars built from JSON replies, the windows that row taps open, and the switch between the
 * two lists. A test scripts its replies first, because openTab() builds the main frame and opens
 * the video page, which loads both lists at once. It then waits for rows, lets pending work
 * settle, sends clicks or drags, and advances the fixture's clock to move animations on. State is
 * shared through GlobalConstant's static members, so init() and cleanup() renew it around a test.
 * The last test talks to a data server process instead of scripted replies.
 */
#include "AppFixture.h"
#include "AppSteps.h"
#include "DataServerProcess.h"
#include "DemoSession.h"
#include "NodeProbes.h"
#include "ScriptedHttpServer.h"

#include "display/Frames.h"
#include "display/Label.h"
#include "display/TouchArea.h"
#include "main/MainForm.h"
#include "static/GlobalConstant.h"
#include "static/net/BookingEndpoints.h"
#include "static/net/Endpoints.h"
#include "static/widgets/ListContent.h"
#include "win/ContentWin.h"
#include "win/FooterWin.h"
#include "win/content/AllBookingDataList.h"
#include "win/content/BookingInfoCell.h"
#include "win/content/DateBar.h"
#include "win/content/Pages.h"
#include "win/content/UntreatedBookingDataList.h"
#include "win/content/VideoTopBar.h"
#include "win/content/VideoWin.h"
#include "win/secondWin/EditBookingWin.h"
#include "win/secondWin/EditScheduleWin.h"
#include "win/secondWin/SecondLayerWin.h"
#include "win/thirdWin/ThirdLayerWin.h"
#include "win/topmostWin/TopmostMc.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QScopeGuard>
#include <QtTest>

#include <memory>

namespace {

const QString Untreated = QStringLiteral("/quorina/doctor_booking_search.php");
const QString Schedule = QStringLiteral("/quorina/doctor_schedule_list.php");
// Row and bar heights are taken from the widgets, so the expected y positions below follow a
// layout change without edits.
constexpr double ROW = BookingInfoCell::HEIGHT;
constexpr double BAR = DateBar::HEIGHT;

// Wraps the entries in the envelope of a successful reply, with result 1 and the entries under
// resultlist. An empty array gives a valid reply with no rows, which init() uses as the default
// answer.
QByteArray listReply(const QJsonArray& entries)
{
    return QJsonDocument(QJsonObject{{"result", 1}, {"resultlist", entries}}).toJson(QJsonDocument::Compact);
}

// The price is a QJsonValue so that a test can send it as a number (50.00) or as text ("80.00");
// the list has to accept both.
QJsonObject booking(int oid, const QString& start, const QString& end, const QJsonValue& price, const QString& name)
{
    return {{"oid", oid}, {"datetime", start}, {"endtime", end}, {"price", price}, {"username", name}};
}

// bid and status stay raw QJsonValues because tests pass numbers, text, null and even an object.
// The schedule text and the price are fixed, so only the remaining fields vary between cases.
QJsonObject slot(const QJsonValue& bid, int sid, const QString& date, const QJsonValue& status, const QString& name)
{
    return {{"bid", bid},       {"sid", sid},  {"schedule", "09:00 - 09:30"}, {"price", 50}, {"name", name},
            {"status", status}, {"date", date}};
}

// Collects the date bar captions in list order, so that one comparison covers the number of bars,
// their order and their text.
QStringList barTexts(const BookingDataList* list)
{
    QStringList texts;
    for (const DateBar* bar : list->dateBars())
        texts.append(bar->dateTxt->text());
    return texts;
}

} // namespace

// Qt Test runs init() before and cleanup() after each test function, and once per data row for
// functions that have a _data partner. A slot ending in _data only fills the table and is not run
// as a test itself.
class TestBookings : public QObject {
    Q_OBJECT
private slots:
    // Points the endpoints at the scripted server and gives both lists an empty successful reply.
    // A test that cares about only one list can then script just that one, and the other still
    // loads without an error. The stage is 720 wide, which is where the 720 and -720 offsets in
    // the switching tests come from.
    void init()
    {
        Pages::registerAll();
        m_app = std::make_unique<AppFixture>(QSize(720, 1280));
        GlobalConstant::configure(m_scripted.baseUrl(), m_scripted.baseUrl(), m_scripted.baseUrl());
        GlobalConstant::myDoctorID = QStringLiteral("7");
        m_scripted.clear();
        m_scripted.json(Untreated, listReply({}));
        m_scripted.json(Schedule, listReply({}));
    }

    // Pending work has to settle while the app still exists. The static slot editor factory and
    // page factories are emptied next, since they would otherwise carry over into the following
    // test, and the app goes before the server process it may have been talking to.
    void cleanup()
    {
        QVERIFY(AppFixture::settled());
        BookingInfoCell::makeSlotEditor = {};
        clearPageFactories();
        m_app.reset();
        m_server.reset();
    }

    // Four bookings on two days must give two bars, one above each run of equal dates. With three
    // rows on the first day, the second bar starts at BAR + 3 * ROW and the fourth row one further
    // BAR below that. Prices arrive as numbers and as text, and both must lose their trailing
    // zeros.
    void untreatedRowsGroupUnderDateBars()
    {
        m_scripted.json(Untreated,
                        listReply({booking(11, "2015-06-01 09:00:00", "2015-06-01 09:30:00", 50.00, "王一"),
                                   booking(12, "2015-06-01 10:00:00", "2015-06-01 10:45:00", "80.00", "王二"),
                                   booking(13, "2015-06-01 14:00:00", "2015-06-01 14:30:00", "12.50", "王三"),
                                   booking(14, "2015-06-02 08:05:00", "2015-06-02 08:35:00", 60, "王四")}));
        const UntreatedBookingDataList* list = openTab()->untreatedList();
        QVERIFY(AppFixture::waitFor([&] { return list->rows().size() == 4; }));

        QCOMPARE(barTexts(list), QStringList({"2015.06.01", "2015.06.02"}));
        QCOMPARE(ysOf(list->dateBars()), QList<double>({0, 3 * ROW + BAR}));
        QCOMPARE(ysOf(list->rows()), QList<double>({BAR, ROW + BAR, 2 * ROW + BAR, 3 * ROW + 2 * BAR}));
        // Bars and rows follow one another in the content, each bar above its run.
        const QList<Node*> order = list->content()->children().mid(1);
        // The first child of the content is skipped by mid(1) above. What remains is bar, three
        // rows, bar, row, so the bars sit at 0 and 4.
        QCOMPARE(qobject_cast<DateBar*>(order.at(0)) != nullptr, true);
        QCOMPARE(qobject_cast<DateBar*>(order.at(4)) != nullptr, true);

        QStringList times, prices, names;
        for (const BookingInfoCell* row : list->rows()) {
            times.append(row->timeTxt->text());
            prices.append(row->priceTxt->text());
            names.append(row->userNameTxt->text());
            // Rows of the untreated list hide the state marker; scheduleRowState() checks that
            // schedule rows show it.
            QVERIFY(!row->selectState->isVisible());
        }
        QCOMPARE(times, QStringList({"09:00 - 09:30", "10:00 - 10:45", "14:00 - 14:30", "08:05 - 08:35"}));
        QCOMPARE(prices, QStringList({"50元", "80元", "12.5元", "60元"}));
        QCOMPARE(names, QStringList({"王一", "王二", "王三", "王四"}));
        QCOMPARE(list->rows().at(3)->bookingId(), 14);
    }

    // A stray string between two bookings must be skipped without leaving a gap: the second row
    // sits at ROW + BAR, directly under the first, and not one row lower.
    void entriesThatAreNoObjectsTakeNoPlace()
    {
        QJsonArray entries{booking(11, "2015-06-01 09:00:00", "2015-06-01 09:30:00", 50, "王一"), QJsonValue("x"),
                           booking(12, "2015-06-01 10:00:00", "2015-06-01 10:30:00", 50, "王二")};
        m_scripted.json(Untreated, listReply(entries));
        const UntreatedBookingDataList* list = openTab()->untreatedList();
        QVERIFY(AppFixture::waitFor([&] { return list->rows().size() == 2; }));
        QCOMPARE(ysOf(list->rows()), QList<double>({BAR, ROW + BAR}));
    }

    // Text that parses as a number is shown without trailing zeros, other text is kept as it came,
    // and both get the currency sign appended. An empty price stays empty, without the sign. The
    // 1000000 case guards against default number formatting, which would turn it into 1e+06.
    void priceText_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("shown");
        QTest::newRow("two decimals") << "50.00"
                                      << "50元";
        QTest::newRow("whole") << "50"
                               << "50元";
        QTest::newRow("trailing zero") << "12.50"
                                       << "12.5元";
        QTest::newRow("large, no exponent") << "1000000"
                                            << "1000000元";
        QTest::newRow("small") << "0.1"
                               << "0.1元";
        QTest::newRow("no number: as it came") << "面议"
                                               << "面议元";
        QTest::newRow("no price") << ""
                                  << "";
    }

    void priceText()
    {
        QFETCH(QString, price);
        QFETCH(QString, shown);
        QCOMPARE(BookingInfoCell::priceText(price), shown);
    }

    // Only hours and minutes after the blank are shown, so a booking that runs past midnight reads
    // 23:30 - 00:15 with no hint of the date. Without a blank there is no time part, and the
    // separator alone remains.
    void timeText_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("shown");
        QTest::newRow("seconds cut") << "2015-06-01 09:00:00"
                                     << "2015-06-01 09:30:00"
                                     << "09:00 - 09:30";
        QTest::newRow("no seconds") << "2015-06-01 23:30"
                                    << "2015-06-02 00:15"
                                    << "23:30 - 00:15";
        QTest::newRow("no blank: no time") << "2015-06-01"
                                           << ""
                                           << " - ";
    }

    void timeText()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, shown);
        QCOMPARE(UntreatedBookingDataList::timeText(start, end), shown);
    }

    // Status 0 means a free slot, whether it comes as a number or as text. The entry carries a
    // name in every case here, and a free slot must not show it.
    void scheduleRowState_data()
    {
        QTest::addColumn<QJsonValue>("status");
        QTest::addColumn<QString>("name");
        QTest::newRow("free slot hides the name it carries") << QJsonValue(0) << "";
        QTest::newRow("booked") << QJsonValue(1) << "张三";
        QTest::newRow("executed, as text") << QJsonValue("2") << "张三";
        QTest::newRow("free, as text") << QJsonValue("0") << "";
    }

    void scheduleRowState()
    {
        QFETCH(QJsonValue, status);
        QFETCH(QString, name);
        m_scripted.json(Schedule, listReply({slot(0, 3, "2015-06-01", status, "张三")}));
        const AllBookingDataList* list = openTab()->scheduleList();
        QVERIFY(AppFixture::waitFor([&] { return list->rows().size() == 1; }));
        const BookingInfoCell* row = list->rows().first();
        QCOMPARE(row->userNameTxt->text(), name);
        QCOMPARE(row->timeTxt->text(), QStringLiteral("09:00 - 09:30"));
        QVERIFY(row->selectState->isVisible());
    }

    // The booking id decides which window opens. A bid of 0 or a missing one leads to the slot
    // editor with the sid, and a nonzero bid, as number or text, to the booking. The last two
    // columns hold what is expected to open; an empty slot together with booking 0 means that
    // nothing opens.
    void rowOpensItsWindow_data()
    {
        QTest::addColumn<QJsonValue>("bid");
        QTest::addColumn<QString>("openedSlot");
        QTest::addColumn<qint64>("openedBooking");
        QTest::newRow("bid 0: the slot editor") << QJsonValue(0) << "9" << qint64(0);
        QTest::newRow("bid 57: the booking") << QJsonValue(57) << "" << qint64(57);
        QTest::newRow("bid as text") << QJsonValue("57") << "" << qint64(57);
        QTest::newRow("no bid: the slot editor") << QJsonValue() << "9" << qint64(0);
        QTest::newRow("neither booking nor slot: nothing") << QJsonValue(QJsonObject()) << "" << qint64(0);
    }

    void rowOpensItsWindow()
    {
        QFETCH(QJsonValue, bid);
        QFETCH(QString, openedSlot);
        QFETCH(qint64, openedBooking);
        QJsonObject entry = slot(bid, 9, "2015-06-01", 1, "李四");
        // The null and object values serve as markers for the entry's shape: null drops bid
        // altogether, while an object stays in place as an unusable bid and drops sid, leaving the
        // row with neither id.
        if (bid.isNull())
            entry.remove("bid");
        if (bid.isObject())
            entry.remove("sid");
        m_scripted.json(Schedule, listReply({entry}));
        QStringList editorsMade;
        // Replaces the slot editor with a plain Node and records the sid asked for. The lambda
        // refers to a local list, so it must not be called after this function ends; cleanup()
        // empties the factory.
        BookingInfoCell::makeSlotEditor = [&editorsMade](const QString& sid) {
            editorsMade.append(sid);
            return new Node();
        };
        VideoWin* tab = openTab();
        // The schedule list starts off screen to the right, so it has to be switched in and the
        // slide finished before a click can land on its row.
        tab->initVideoWin(VideoWin::SCHEDULE_LIST);
        m_app->clock().advance(VideoWin::SWITCH_MS);
        QVERIFY(AppFixture::waitFor([&] { return tab->scheduleList()->rows().size() == 1; }));

        BookingInfoCell* row = tab->scheduleList()->rows().first();
        m_app->click(row->editBooking);
        // A second tap while the window slides in opens nothing more.
        m_app->click(row->editBooking);
        SecondLayerWin* layer = GlobalConstant::mySecondWin;
        if (openedSlot.isEmpty() && openedBooking == 0) {
            QCOMPARE(layer->numChildren(), 0);
            QVERIFY(editorsMade.isEmpty());
            return;
        }
        QCOMPARE(layer->numChildren(), 1);
        auto* detail = qobject_cast<EditBookingWin*>(layer->childAt(0));
        // For the plain Node from the factory the cast gives null, which counts as booking 0. The
        // same line therefore checks both the booking cases and the slot cases.
        QCOMPARE(detail ? detail->oid() : 0, openedBooking);
        QCOMPARE(editorsMade, openedSlot.isEmpty() ? QStringList() : QStringList{openedSlot});
        // The clock has not moved since the click, so the window still stands at the right edge of
        // the stage. Advancing by OPEN_MS brings it to 0.
        QCOMPARE(layer->childAt(0)->x(), double(GlobalConstant::myStageWidth));
        m_app->clock().advance(SecondLayerWin::OPEN_MS);
        QCOMPARE(layer->childAt(0)->x(), 0.0);
    }

    // Follows a tap through three layers: the row opens the booking window in the second layer,
    // and a button in that window must then add one child to the third. This fails if something
    // left over from the slide or from loading still covers the new window.
    void detailOpenedFromARowTakesTaps()
    {
        m_scripted.json(Untreated, listReply({booking(57, "2015-06-01 09:00:00", "2015-06-01 09:30:00", 50, "王一")}));
        m_scripted.json(QStringLiteral("/quorina/booking_detail.php"), R"({"result":1,"uid":3})");
        m_scripted.json(QStringLiteral("/quorina/booking_description.php"), R"({"result":1,"content":"x"})");
        VideoWin* tab = openTab();
        QVERIFY(AppFixture::waitFor([&] { return tab->untreatedList()->rows().size() == 1; }));
        // One untreated row only proves that this list has loaded. The schedule reply may still be
        // pending, and the loading overlay would swallow the click until it is in.
        QVERIFY(AppFixture::settled());
        m_app->click(tab->untreatedList()->rows().first()->editBooking);
        m_app->clock().advance(SecondLayerWin::OPEN_MS + 20);
        QVERIFY(AppFixture::settled());
        auto* detail = qobject_cast<EditBookingWin*>(GlobalConstant::myEditBookingWin.data());
        QVERIFY(detail);
        m_app->click(detail->diseaseBn);
        QCOMPARE(GlobalConstant::myThirdWin->numChildren(), 1);
    }

    // Unlike rowOpensItsWindow(), this uses the factory installed during setup, so it checks that
    // a free slot leads to a real EditScheduleWin, parented to the second layer and reachable
    // through GlobalConstant.
    void freeSlotRowOpensItsEditor()
    {
        m_scripted.json(Schedule, listReply({slot(0, 9, "2015-06-01", 0, "")}));
        VideoWin* tab = openTab();
        QVERIFY(AppFixture::waitFor([&] { return tab->scheduleList()->rows().size() == 1; }));
        tab->initVideoWin(VideoWin::SCHEDULE_LIST);
        m_app->clock().advance(VideoWin::SWITCH_MS);
        m_app->click(tab->scheduleList()->rows().first()->editBooking);
        QCOMPARE(GlobalConstant::mySecondWin->numChildren(), 1);
        auto* editor = qobject_cast<EditScheduleWin*>(GlobalConstant::myEditScheduleWin.data());
        QVERIFY(editor);
        QCOMPARE(editor->parentNode(), GlobalConstant::mySecondWin.data());
    }

    // With no factory installed, a tap on a free slot must do nothing rather than call an empty
    // function.
    void freeSlotRowIsInertWithoutEditor()
    {
        const auto installed = BookingInfoCell::makeSlotEditor;
        BookingInfoCell::makeSlotEditor = {};
        // A failing QVERIFY returns from the function early, so the factory is put back by a scope
        // guard instead of by a last statement.
        const auto restore = qScopeGuard([installed] { BookingInfoCell::makeSlotEditor = installed; });
        m_scripted.json(Schedule, listReply({slot(0, 9, "2015-06-01", 0, "")}));
        VideoWin* tab = openTab();
        QVERIFY(AppFixture::waitFor([&] { return tab->scheduleList()->rows().size() == 1; }));
        tab->initVideoWin(VideoWin::SCHEDULE_LIST);
        m_app->clock().advance(VideoWin::SWITCH_MS);
        m_app->click(tab->scheduleList()->rows().first()->editBooking);
        QCOMPARE(GlobalConstant::mySecondWin->numChildren(), 0);
    }

    // The finger goes down on the row's button and comes up 40 lower after 300 ms. That is a
    // scroll, so the release must not count as a tap even though the press began on the button.
    void dragOfARowOpensNothing()
    {
        m_scripted.json(Untreated, listReply({booking(11, "2015-06-01 09:00:00", "2015-06-01 09:30:00", 50, "王一")}));
        const UntreatedBookingDataList* list = openTab()->untreatedList();
        QVERIFY(AppFixture::waitFor([&] { return list->rows().size() == 1; }));
        const QPointF at = list->rows().first()->editBooking->mapToScreen(QPointF(300, 50));
        m_app->press(at);
        m_app->clock().advance(16);
        m_app->move(at + QPointF(0, 40));
        m_app->clock().advance(300 - 16);
        m_app->release(at + QPointF(0, 40));
        QCOMPARE(GlobalConstant::mySecondWin->numChildren(), 0);
    }

    // Finger left goes on to the schedule and finger right goes back to the untreated list. A
    // swipe towards the side that has no list leaves the shown one in place. List 0 is the
    // untreated list and 1 the schedule.
    void swipesSwitchLists_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<double>("fingerX");
        QTest::addColumn<int>("shown");

        QTest::newRow("untreated, finger right: nothing") << 0 << 220.0 << 0;
        QTest::newRow("untreated, finger left: schedule") << 0 << -220.0 << 1;
        QTest::newRow("schedule, finger right: untreated") << 1 << 220.0 << 0;
        QTest::newRow("schedule, finger left: nothing") << 1 << -220.0 << 1;
    }

    void swipesSwitchLists()
    {
        QFETCH(int, from);
        QFETCH(double, fingerX);
        QFETCH(int, shown);
        VideoWin* tab = openTab();
        QVERIFY(AppFixture::settled());
        tab->initVideoWin(from);
        m_app->clock().advance(VideoWin::SWITCH_MS);

        // The swipe covers 220 sideways and 20 upwards within 150 ms, mostly horizontal and quick,
        // in contrast to the slow vertical drag in dragOfARowOpensNothing().
        const QPointF start(360, 700);
        m_app->press(start);
        m_app->clock().advance(16);
        m_app->move(start + QPointF(fingerX, -20));
        m_app->clock().advance(150 - 16);
        m_app->release(start + QPointF(fingerX, -20));
        m_app->clock().advance(VideoWin::SWITCH_MS + 50);

        QCOMPARE(tab->shownList(), shown);
        // Frames count from 1 and lists from 0, so list 0 goes with frame 1 and list 1 with frame
        // 2.
        QCOMPARE(tab->topBar()->selectBn->currentFrame(), shown + 1);
        const Node* visible = shown == 0 ? static_cast<Node*>(tab->untreatedList()) : tab->scheduleList();
        const Node* hidden = shown == 0 ? static_cast<Node*>(tab->scheduleList()) : tab->untreatedList();
        QCOMPARE(visible->x(), 0.0);
        QCOMPARE(visible->alpha(), 1.0);
        QCOMPARE(hidden->x(), shown == 0 ? 720.0 : -720.0);
        // A list becomes transparent when it is switched away. Starting from and staying on list
        // 0, the schedule was never shown, so it waits at 720 with its initial alpha of 1; in the
        // other three cases the hidden list has been faded to 0.
        QCOMPARE(hidden->alpha(), from == 0 && shown == 0 ? 1.0 : 0.0);
    }

    void topBarSwitchesLists()
    {
        VideoWin* tab = openTab();
        VideoTopBar* bar = tab->topBar();
        QCOMPARE(GlobalConstant::myVideoTopBar.data(), bar);
        QCOMPARE(bar->selectBn->currentFrame(), 1);
        // The loading overlay takes touches until both lists are in.
        QVERIFY(AppFixture::settled());

        m_app->click(bar->allBookingBn);
        m_app->clock().advance(VideoWin::SWITCH_MS / 2);
        // Halfway through the switch the list must be strictly between its two resting places,
        // which shows that it slides and does not jump.
        QVERIFY(tab->scheduleList()->x() > 0 && tab->scheduleList()->x() < 720);
        m_app->clock().advance(VideoWin::SWITCH_MS / 2 + 20);
        QCOMPARE(bar->selectBn->currentFrame(), 2);
        QCOMPARE(tab->scheduleList()->x(), 0.0);
        QCOMPARE(tab->untreatedList()->x(), -720.0);
        QCOMPARE(tab->untreatedList()->alpha(), 0.0);

        m_app->click(bar->pendingBookingBn);
        m_app->clock().advance(VideoWin::SWITCH_MS + 20);
        QCOMPARE(bar->selectBn->currentFrame(), 1);
        QCOMPARE(tab->untreatedList()->x(), 0.0);
        QCOMPARE(tab->untreatedList()->alpha(), 1.0);
        QCOMPARE(tab->scheduleList()->x(), 720.0);
    }

    // The second reply begins with 2015-06-02, the very date on which the first one ended. If the
    // list remembered that date across the reload, it would take the first row for a continuation
    // and leave out its bar.
    void reloadStartsWithADateBar()
    {
        m_scripted.json(Schedule, listReply({slot(0, 1, "2015-06-01", 0, ""), slot(0, 2, "2015-06-02", 0, "")}));
        AllBookingDataList* list = openTab()->scheduleList();
        QVERIFY(AppFixture::waitFor([&] { return list->rows().size() == 2; }));
        QCOMPARE(GlobalConstant::myAllBookingDataList.data(), list);

        m_scripted.json(Schedule, listReply({slot(0, 2, "2015-06-02", 0, ""), slot(0, 3, "2015-06-03", 0, "")}));
        const int asked = int(m_scripted.received().size());
        GlobalConstant::myAllBookingDataList->resetBookingList();
        QCOMPARE(list->rows().size(), 2); // kept until the reply
        QCOMPARE(list->rows().first()->slotId(), QStringLiteral("1"));
        // Old and new lists both have two rows, so the row count cannot tell when the reply has
        // arrived. The first slot id can, as it changes from 1 to 2.
        QVERIFY(AppFixture::waitFor([&] { return list->rows().first()->slotId() == QStringLiteral("2"); }));
        // One reset sends exactly one request.
        QCOMPARE(m_scripted.received().size(), asked + 1);
        QCOMPARE(barTexts(list), QStringList({"2015.06.02", "2015.06.03"}));
        QVERIFY(qobject_cast<DateBar*>(list->content()->childAt(1)));
        QCOMPARE(list->content()->childAt(1)->y(), 0.0);
    }

    // Covers an HTTP error, a refusal with result 0, a resultlist that is an object instead of an
    // array, and an array holding no objects. Each must end with neither rows nor date bars.
    void failedLoadLeavesListEmpty_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::newRow("server error") << QByteArray("<html>500</html>") << 500;
        QTest::newRow("refusal") << QByteArray(R"({"result":0,"msg":"没有找到"})") << 200;
        QTest::newRow("list of the wrong type") << QByteArray(R"({"result":1,"resultlist":{"oid":1}})") << 200;
        QTest::newRow("entries that are no bookings")
            << QByteArray(R"({"result":1,"resultlist":[1,"x",null,[]]})") << 200;
    }

    void failedLoadLeavesListEmpty()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        ScriptedHttpServer::Answer answer;
        answer.body = body;
        answer.status = status;
        m_scripted.script(Untreated, answer);
        const UntreatedBookingDataList* list = openTab()->untreatedList();
        QVERIFY(AppFixture::settled());
        // The condition is never true, so this simply waits out the full time, giving rows that
        // should not appear a chance to do so. Its result is ignored on purpose.
        AppFixture::waitFor([] { return false; }, 100);
        QCOMPARE(list->rows().size(), 0);
        QCOMPARE(list->dateBars().size(), 0);
    }

    // Against the reference server, strict: what both lists send, and rows for what it holds.
    void listsAgainstTheServer()
    {
        // Without a demo session the test ends here. On success m_server holds the process whose
        // received requests are read below.
        if (!signInToDemoSession(m_server))
            return;
        VideoWin* tab = openTab();
        QVERIFY(AppFixture::settled());

        const DataServerProcess::Request untreated = m_server->lastRequest(QStringLiteral("doctor_booking_search.php"));
        // The names are compared as an ordered list, so an extra, missing or reordered field fails
        // the test.
        QCOMPARE(untreated.fieldNames(), QStringList({"did", "status", "page", "amount"}));
        QCOMPARE(untreated.field("did"), GlobalConstant::myDoctorID);
        QCOMPARE(untreated.field("status"), QStringLiteral("1"));
        QCOMPARE(untreated.field("page"), QStringLiteral("1"));
        QCOMPARE(untreated.field("amount"), QStringLiteral("-1"));
        const DataServerProcess::Request schedule = m_server->lastRequest(QStringLiteral("doctor_schedule_list.php"));
        QCOMPARE(schedule.fieldNames(), QStringList({"did", "amount"}));
        QCOMPARE(schedule.field("amount"), QStringLiteral("-1"));

        // Asks the same endpoints again and takes the raw JSON, so the rows on screen are compared
        // with what the server sent and not with values that went through the list's own parsing.
        const QJsonArray bookings = AppFixture::askRaw<UntreatedBookingsReply>(
                                        [](Lifetime life, ReplyOk<UntreatedBookingsReply> ok, GetNetData::Fail fail) {
                                            BookingEndpoints::untreatedBookings(life, ok, fail);
                                        })
                                        .value("resultlist")
                                        .toArray();
        const QJsonArray slotEntries = AppFixture::askRaw<ScheduleListReply>(
                                           [](Lifetime life, ReplyOk<ScheduleListReply> ok, GetNetData::Fail fail) {
                                               BookingEndpoints::scheduleList(life, ok, fail);
                                           })
                                           .value("resultlist")
                                           .toArray();
        // Two empty lists would make the comparisons below pass without checking anything.
        QVERIFY(!bookings.isEmpty());
        QVERIFY(!slotEntries.isEmpty());
        QCOMPARE(tab->untreatedList()->rows().size(), bookings.size());
        QCOMPARE(tab->scheduleList()->rows().size(), slotEntries.size());
        for (int i = 0; i < slotEntries.size(); ++i) {
            const QJsonObject entry = slotEntries.at(i).toObject();
            const BookingInfoCell* row = tab->scheduleList()->rows().at(i);
            // Going through QVariant accepts an id sent as a number or as text, and a missing bid
            // becomes 0, the same value a row without a booking reports.
            QCOMPARE(row->bookingId(), entry.value("bid").toVariant().toLongLong());
            QCOMPARE(row->slotId(), entry.value("sid").toVariant().toString());
            const bool free = entry.value("status").toInt() == 0;
            QCOMPARE(row->userNameTxt->text(), free ? QString() : entry.value("name").toString());
        }
        GlobalConstant::myFooterWin->clickVideoBn();
        m_app->saveScreenshot(QStringLiteral("bookings-untreated.png"));
        m_app->click(tab->topBar()->allBookingBn);
        m_app->clock().advance(VideoWin::SWITCH_MS);
        m_app->saveScreenshot(QStringLiteral("bookings-all.png"));
    }

private:
    // Replies must be scripted before this is called, since opening the page starts both requests.
    // The returned window belongs to the app's node tree, so it must not be deleted by the test or
    // used after cleanup().
    VideoWin* openTab()
    {
        buildMainFrame();
        GlobalConstant::myContentWin->initContentWin(ContentWin::VIDEO_PAGE);
        auto* tab = qobject_cast<VideoWin*>(GlobalConstant::myVideoWin.data());
        Q_ASSERT(tab);
        return tab;
    }

    // Lives as long as the test object and so outlasts each app; init() clears its replies instead
    // of creating it anew. The app and the server process are held by pointer because cleanup()
    // destroys them between tests.
    ScriptedHttpServer m_scripted;
    std::unique_ptr<AppFixture> m_app;
    std::unique_ptr<DataServerProcess> m_server;
};

// The Q_OBJECT class is defined in a .cpp file, so its moc output has to be included after the
// class, or the meta-object code would be missing at link time.
QTEST_MAIN(TestBookings)
#include "tst_bookings.moc"
