/*
 * Drives the windows that add and edit a doctor's schedule slots through clicks, keys and a manual
 * clock, against one data server process. That server starts once and keeps running between tests,
 * so the tests that change stored slots each use a different one. Every test gets a fresh app and
 * a fresh counting list. A typical test opens a window, fills its form, presses a button, waits
 * for the toast, and then checks the request as sent, the number of list reloads and what the
 * server now stores. Opening and closing move on the manual clock, so a test must advance it
 * before it looks at a window at rest.
 */
#include "AppFixture.h"
#include "AppSteps.h"
#include "DataServerProcess.h"
#include "DemoSession.h"

#include "display/KeyboardNavigator.h"
#include "display/Label.h"
#include "display/TextEntry.h"
#include "display/TouchArea.h"
#include "main/BackKeyRules.h"
#include "main/MainForm.h"
#include "static/CommonInfoBall.h"
#include "static/DatePickerWin.h"
#include "static/GlobalConstant.h"
#include "static/TimePicker.h"
#include "static/input/EntryLimit.h"
#include "static/net/BookingEndpoints.h"
#include "static/net/Endpoints.h"
#include "static/net/ReplyMember.h"
#include "static/pickers/CalendarGrid.h"
#include "static/theme/CommonTexts.h"
#include "win/ConfirmWin.h"
#include "win/HeaderWin.h"
#include "win/content/BookingList.h"
#include "win/header/NewPageWin.h"
#include "win/header/newPage/IncreaseTimeWin.h"
#include "win/secondWin/EditScheduleWin.h"
#include "win/secondWin/SecondLayerWin.h"
#include "win/secondWin/schedule/ScheduleForm.h"
#include "win/thirdWin/ThirdLayerWin.h"
#include "win/topmostWin/TopmostMc.h"

#include <QJsonArray>
#include <QQuickItem>
#include <QtTest>

namespace {
// The clock's own step. Tests add one to a duration so that the step which finishes a movement has
// run as well.
constexpr qint64 FRAME = ManualScheduler::FRAME_MS;
// Advanced after a window opens or closes. Tests expect it in place, or released, once this much
// time has passed.
constexpr qint64 EASED = 200 + FRAME;
// The server's today and the app's: the seeded slots lie around it.
const QDateTime NOW(QDate(2026, 12, 23), QTime(9, 30));

// The schedule list that the slot windows reload.
class TestScheduleList : public BookingList {
public:
    // Starts at 0 for every test, because init() makes a new list. Tests compare it exactly, so a
    // second reload fails just as a missing one does.
    int resets = 0;
    // Only counts and asks the server nothing, so a reload adds no request to those a test checks.
    void resetBookingList() override { ++resets; }
};

// The click point for a node: the middle of its local bounds, mapped to the screen, so it follows
// any move or scaling of the parents.
QPointF centreOf(const Node* node)
{
    return node->mapToScreen(node->localBounds().center());
}

// Gives the text of the current info ball, or an empty string when there is none, so waiting for a
// non-empty text means waiting for a toast.
QString toast()
{
    return GlobalConstant::myComInfoBall ? GlobalConstant::myComInfoBall->infoTxt->text() : QString();
}

// Writes the texts in the order date, begin time, duration, price, remark. A shorter list leaves
// the later fields as they are: {date, time} touches only the first two. There are five fields and
// no bounds check, so pass at most five texts.
void fill(ScheduleForm* form, const QStringList& texts)
{
    TextEntry* fields[] = {form->dayTxt, form->beginTimeTxt, form->durationTxt, form->priceTxt, form->remarkTxt};
    for (int i = 0; i < texts.size(); ++i)
        fields[i]->setText(texts[i]);
}

// Reads the form in the order that fill() writes it, so a list given to fill() can be compared
// directly with the result.
QStringList textsOf(const ScheduleForm* form)
{
    const BookingEndpoints::ScheduleFields t = form->texts();
    return {t.date, t.begintime, t.duration, t.price, t.remark};
}
} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data. Helpers therefore stand in the plain private section, where they are not run as
// tests.
class TestSlots : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The server gets the same moment as its present that the tests calculate with, so which
        // slots count as past does not depend on the day of the run.
        m_server = std::make_unique<DataServerProcess>(NOW);
        QVERIFY2(m_server->start(), qPrintable(m_server->errorString()));
    }

    void cleanupTestCase() { m_server.reset(); }

    void init()
    {
        // The fixture comes first: the server's configureApp(), the topmost layer and the stage
        // used below all belong to the app it sets up.
        m_f = std::make_unique<AppFixture>(QSize(720, 1280));
        m_server->configureApp();
        // Not kept here because the app reaches it through GlobalConstant::myTopmostMc, which is
        // where the add window's pickers are expected to open.
        new TopmostMc();
        m_list = new TestScheduleList();
        GlobalConstant::myStage->addChildAt(m_list, 0);
        // The windows find the list to reload through this global, so the counting list has to be
        // set before one of them opens.
        GlobalConstant::myAllBookingDataList = m_list;
    }

    void cleanup()
    {
        // Requests still running must end while the app exists, so this comes before the fixture
        // is destroyed.
        QVERIFY(AppFixture::settled());
        m_f.reset();
    }

    // Each row gives typed texts and what the pickers make of them. Values past the clock are held
    // at its end ("25:70" gives 23:59), and a part that is missing or not a number counts as 0
    // ("7" gives 07:00, "ab:30" gives 00:30). A date that cannot be used opens the calendar on
    // today.
    void pickersOpenOnTheTypedDateAndTime_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QDate>("opensOn"); // invalid: today
        QTest::addColumn<QString>("time");
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<QString>("written");

        QTest::newRow("short parts") << "2015-6-1" << QDate(2015, 6, 1) << "9:5" << 9 << 5 << "09:05";
        QTest::newRow("no dashes, past the clock") << "20150601" << QDate() << "25:70" << 23 << 59 << "23:59";
        QTest::newRow("no such day, empty time") << "2015-13-45" << QDate() << "" << 0 << 0 << "00:00";
        QTest::newRow("empty, hour only") << "" << QDate() << "7" << 7 << 0 << "07:00";
        QTest::newRow("before 1900, words") << "1899-12-31" << QDate() << "ab:30" << 0 << 30 << "00:30";
    }

    void pickersOpenOnTheTypedDateAndTime()
    {
        QFETCH(QString, date);
        QFETCH(QDate, opensOn);
        QFETCH(QString, time);
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(QString, written);

        IncreaseTimeWin* win = openAddWindow();
        fill(win->form(), {date, time});
        // An invalid QDate in the row stands for today, so "20150601" is expected to open on
        // December 2026 with the 23rd lit.
        const QDate day = opensOn.isValid() ? opensOn : NOW.date();

        m_f->click(centreOf(win->form()->mSelectDate));
        auto* datePicker = qobject_cast<DatePickerWin*>(GlobalConstant::myDatePickerWin.data());
        QVERIFY(datePicker);
        QCOMPARE(datePicker->parentNode(), GlobalConstant::myTopmostMc.data());
        QCOMPARE(datePicker->mCalendar->shownYear(), day.year());
        QCOMPARE(datePicker->mCalendar->shownMonth(), day.month());
        QVERIFY(datePicker->mCalendar->isLit(day.day()));
        // The back key closes the picker and leaves the fields alone.
        BackKeyRules::apply();
        QVERIFY(GlobalConstant::myDatePickerWin.isNull());
        QVERIFY(!win->isClosing());
        QCOMPARE(textsOf(win->form()), (QStringList{date, time, "", "", ""}));

        m_f->click(centreOf(win->form()->mSelectTime));
        auto* timePicker = qobject_cast<TimePicker*>(GlobalConstant::myTimePickerWin.data());
        QVERIFY(timePicker);
        // The time picker is read only after its opening time, and the same wait after OK lets it
        // go before the date picker opens.
        m_f->clock().advance(100 + FRAME);
        QCOMPARE(timePicker->hour(), hour);
        QCOMPARE(timePicker->minute(), minute);
        m_f->click(centreOf(timePicker->bnOK));
        // OK writes the time back with two digits for each part, even if nothing was turned: "9:5"
        // becomes "09:05".
        QCOMPARE(win->form()->beginTimeTxt->text(), written);
        m_f->clock().advance(100 + FRAME);

        m_f->click(centreOf(win->form()->mSelectDate));
        datePicker = qobject_cast<DatePickerWin*>(GlobalConstant::myDatePickerWin.data());
        // A day before today is drawn dimmed and cannot be taken: the server takes no slot in the past.
        QVERIFY(QDate(day.year(), day.month(), 12) < NOW.date());
        // The 12th lies before today in both months the rows open, June 2015 and December 2026, so
        // one cell serves every row.
        QVERIFY(!datePicker->mCalendar->isTakeable(12));
        m_f->click(centreOf(datePicker->mCalendar->dayCell(12)));
        // The refused tap must leave the picker open and the typed date as it was.
        QVERIFY(GlobalConstant::myDatePickerWin);
        QCOMPARE(win->form()->dayTxt->text(), date);
        // In a past month there is no day left to take. The row that opens on June 2015 closes its
        // picker and ends here.
        if (day.month() != NOW.date().month() || day.year() != NOW.date().year()) {
            BackKeyRules::apply();
            return;
        }
        // Today itself can still be taken; only the days before it are refused.
        QVERIFY(datePicker->mCalendar->isTakeable(NOW.date().day()));
        // The 28th comes after today, the 23rd, so this tap is accepted and writes "2026-12-28" to
        // the field.
        m_f->click(centreOf(datePicker->mCalendar->dayCell(28)));
        QCOMPARE(win->form()->dayTxt->text(), QDate(day.year(), day.month(), 28).toString("yyyy-MM-dd"));
    }

    void pickerAnswerForAClosedWindowIsDropped()
    {
        IncreaseTimeWin* win = openAddWindow();
        m_f->click(centreOf(win->form()->mSelectTime));
        auto* picker = qobject_cast<TimePicker*>(GlobalConstant::myTimePickerWin.data());
        QVERIFY(picker);
        win->removeFromParent();
        // Deletes the removed window now, so the OK below meets a form that is really gone and not
        // one still waiting for its deletion.
        AppFixture::flushDeletes();
        m_f->clock().advance(100 + FRAME);
        m_f->click(centreOf(picker->bnOK));
        m_f->clock().advance(100 + FRAME);
        QVERIFY(GlobalConstant::myTimePickerWin.isNull());
    }

    void fieldsTakeTypingInTabOrder()
    {
        IncreaseTimeWin* win = openAddWindow();
        ScheduleForm* form = win->form();
        // A tap on the hint still reaches the field under it.
        m_f->click(centreOf(form->dayTxt2));
        QVERIFY(form->dayTxt->hasFocus());
        typeKeys(*m_f, "2026-12-30");
        // The hint goes once its own field has text, while the hint of the empty time field stays.
        QVERIFY(!form->dayTxt2->isVisible());
        QVERIFY(form->beginTimeTxt2->isVisible());
        // Tab goes in reading order: each field, then the picker button beside it.
        const auto tabbedTo = [this](Qt::KeyboardModifiers modifiers) {
            // Sends a real Tab key to the window and returns the node that the navigator then
            // names. For text fields the tests ignore that result and ask the field for its focus
            // instead.
            QTest::keyClick(&m_f->window(), Qt::Key_Tab, modifiers);
            return KeyboardNavigator::instance()->focusedNode();
        };
        QCOMPARE(tabbedTo(Qt::NoModifier), form->mSelectDate);
        tabbedTo(Qt::NoModifier);
        QVERIFY(form->beginTimeTxt->hasFocus());
        QCOMPARE(tabbedTo(Qt::NoModifier), form->mSelectTime);
        tabbedTo(Qt::NoModifier);
        QVERIFY(form->durationTxt->hasFocus());
        // The x is dropped while typing, so the duration field ends up with digits only.
        typeKeys(*m_f, "3x0");
        QCOMPARE(form->durationTxt->text(), QStringLiteral("30"));
        // Shift+Tab walks the same path backwards, from the duration to the time button and then
        // to the time field.
        QCOMPARE(tabbedTo(Qt::ShiftModifier), form->mSelectTime);
        tabbedTo(Qt::ShiftModifier);
        QVERIFY(form->beginTimeTxt->hasFocus());
        QCOMPARE(form->dayTxt->text(), QStringLiteral("2026-12-30"));
    }

    // Save checks the date, begin time, duration and price in that order and names the first empty
    // one. The remark is not required: the first row fills only that and is still asked for the
    // date.
    void saveNamesTheFirstEmptyField_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("toast");

        QTest::newRow("all empty") << QStringList{"", "", "", "", "备注"} << "请输入坐诊日期";
        QTest::newRow("only the date") << QStringList{"2026-12-30"} << "请输入开始时间";
        QTest::newRow("no duration") << QStringList{"2026-12-30", "10:00"} << "请输入坐诊持续时间";
        QTest::newRow("no fee") << QStringList{"2026-12-30", "10:00", "30"} << "请输入坐诊收费";
        QTest::newRow("date checked first") << QStringList{"", "", "30", "50"} << "请输入坐诊日期";
        QTest::newRow("time before duration") << QStringList{"2026-12-30", "", "", "50"} << "请输入开始时间";
    }

    void saveNamesTheFirstEmptyField()
    {
        QFETCH(QStringList, texts);
        QFETCH(QString, toast);

        IncreaseTimeWin* win = openAddWindow();
        fill(win->form(), texts);
        m_server->clearJournal();
        m_f->click(centreOf(win->form()->saveBn));
        // The leading colons are needed because the fetched column of the same name hides the
        // function.
        QCOMPARE(::toast(), toast);
        // The refusal is made in the app: no request is alive right after the click.
        QCOMPARE(GetNetData::liveCount(), 0);
        QVERIFY(!win->isClosing());
    }

    void addSendsTheTextsAsTypedAndReloads()
    {
        signIn();
        IncreaseTimeWin* win = openAddWindow();
        // Fetched before saving, because the menu is checked again once the add window has gone.
        auto* menu = qobject_cast<NewPageWin*>(GlobalConstant::myNewPageWin.data());
        fill(win->form(), {"2026-12-28", "20:00", "30", "50.5", ""});
        m_server->clearJournal();
        m_f->click(centreOf(win->form()->saveBn));
        QVERIFY(AppFixture::waitFor([] { return toast() == QStringLiteral("订单添加成功"); }));

        const DataServerProcess::Request sent = m_server->lastRequest("add_booking_schedule.php");
        // The order of the fields is checked too, and an empty remark is still sent as a field.
        QCOMPARE(sent.fieldNames(), (QStringList{"did", "date", "begintime", "duration", "price", "remark"}));
        QCOMPARE(sent.field("did"), GlobalConstant::myDoctorID);
        QCOMPARE(sent.field("date"), QStringLiteral("2026-12-28"));
        QCOMPARE(sent.field("begintime"), QStringLiteral("20:00"));
        QCOMPARE(sent.field("price"), QStringLiteral("50.5")); // the fee keeps its decimal point
        QCOMPARE(sent.field("remark"), QString());

        // The list reloads with the reply, and only then: the close adds no second reload.
        QVERIFY(win->isClosing());
        // Counted while the window is still closing, and again after its release, to tell the
        // reload made by the reply from one made by the close.
        QCOMPARE(m_list->resets, 1);
        m_f->clock().advance(EASED);
        QVERIFY(win->isReleased());
        QCOMPARE(m_list->resets, 1);
        // The menu returns to the middle of the 720-unit width, so its left edge is 360 less half
        // its own width.
        QCOMPARE(menu->x(), 360 - menu->width() / 2);
        QCOMPARE(menu->alpha(), 1.0);
        QVERIFY(menu->timeWin.isNull());
        // Asks the server itself, so the success toast alone is not enough to pass.
        QVERIFY(findSlot("2026-12-28", "20:00").has_value());
    }

    // A remark pasted past what the server takes (500 characters) keeps the first 500 and says
    // so; the server stores the slot with them.
    void remarkTakesWhatTheServerTakes()
    {
        signIn();
        IncreaseTimeWin* win = openAddWindow();
        fill(win->form(), {"2026-12-29", "21:00", "30", "50", ""});
        TextEntry* remark = win->form()->remarkTxt;
        m_f->click(centreOf(remark));
        QVERIFY(remark->hasFocus());
        // 520 characters in two kinds: the first 500 are alike and the extra 20 differ, so a cut
        // at any other place changes the compared text.
        const QString pasted = QStringLiteral("备").repeated(500) + QStringLiteral("注").repeated(20);
        AppFixture::paste(remark->focusItem(), pasted);
        QCOMPARE(remark->text(), pasted.left(500));
        QCOMPARE(toast(), EntryLimit::notice(500));
        // Lets the length notice run out before saving, so that it does not stand in the way of
        // the next toast.
        m_f->clock().advance(CommonInfoBall::DEFAULT_SECONDS * 1000 + 500);
        m_server->clearJournal();
        m_f->click(centreOf(win->form()->saveBn));
        QVERIFY(AppFixture::waitFor([] { return toast() == QStringLiteral("订单添加成功"); }));
        QCOMPARE(m_server->lastRequest("add_booking_schedule.php").field("remark"), pasted.left(500));
    }

    void cancelReloadsWithoutSending()
    {
        IncreaseTimeWin* win = openAddWindow();
        fill(win->form(), {"2026-12-28", "21:00", "30", "50"});
        m_f->click(centreOf(win->form()->cancellBn));
        // The form has typed texts, so leaving asks first and the step answers that they may be
        // discarded.
        QVERIFY(discardOnLeaving(*m_f));
        QCOMPARE(GetNetData::liveCount(), 0);
        m_f->clock().advance(EASED);
        QVERIFY(win->isReleased());
        // Without a reply to reload on, the close itself reloads the list, once.
        QCOMPARE(m_list->resets, 1);
    }

    void refusalKeepsTheTypedTexts()
    {
        signIn();
        IncreaseTimeWin* win = openAddWindow();
        // The date lies before the server's today and every required field is filled, so the
        // refusal comes from the server and not from the form.
        const QStringList typed{"2020-01-01", "10:00", "30", "50", "过去的时段"};
        fill(win->form(), typed);
        m_f->click(centreOf(win->form()->saveBn));
        // Save is off while the request runs, which keeps a second tap from sending the slot
        // twice.
        QVERIFY(!win->form()->saveBn->isActive());
        QVERIFY(AppFixture::waitFor([] { return !toast().isEmpty(); }));
        QVERIFY(AppFixture::settled());
        QVERIFY(toast() != QStringLiteral("订单添加成功"));
        // Enough time for a close to finish, so a window wrongly closing after the refusal would
        // be noticed.
        m_f->clock().advance(EASED);
        QVERIFY(!win->isClosing());
        QCOMPARE(textsOf(win->form()), typed);
        QVERIFY(win->form()->saveBn->isActive());
        QCOMPARE(m_list->resets, 0);
        QVERIFY(!findSlot("2020-01-01", "10:00").has_value());
    }

    void editorLoadsChangesAndReloads()
    {
        signIn();
        const std::optional<QJsonObject> slot = findSlot("2026-12-24", "09:30");
        QVERIFY(slot);
        EditScheduleWin* win = openEditor(*slot);
        QCOMPARE(GlobalConstant::myEditScheduleWin.data(), win);
        // The texts as loaded from the server, the baseline for the changes below.
        QCOMPARE(textsOf(win->form()), (QStringList{"2026-12-24", "09:30", "30", "50", "视频问诊"}));
        m_f->saveScreenshot(QStringLiteral("slot-editor.png"));

        // Its pickers open over the header, in the third layer.
        m_f->click(centreOf(win->form()->mSelectTime));
        QCOMPARE(GlobalConstant::myTimePickerWin->parentNode(), GlobalConstant::myThirdWin.data());
        BackKeyRules::apply();
        QVERIFY(GlobalConstant::myTimePickerWin.isNull());

        // Date and begin time stay as they were, because findSlot() looks the changed slot up by
        // those two.
        win->form()->durationTxt->setText("25");
        win->form()->remarkTxt->setText("改期");
        m_server->clearJournal();
        m_f->click(centreOf(win->saveBn));
        QVERIFY(AppFixture::waitFor([] { return toast() == QStringLiteral("修改成功"); }));
        const DataServerProcess::Request sent = m_server->lastRequest("modify_booking_schedule.php");
        // The editor sends the add window's fields plus the slot's sid, placed second.
        QCOMPARE(sent.fieldNames(), (QStringList{"did", "sid", "date", "begintime", "duration", "price", "remark"}));
        QCOMPARE(sent.field("sid"), win->sid());
        QCOMPARE(m_list->resets, 1);
        expectClosedAsByTheBackButton(win);
        const std::optional<QJsonObject> changed = findSlot("2026-12-24", "09:30");
        QVERIFY(changed);
        QCOMPARE(ReplyMember::shownOrEmpty(*changed, "duration"), QStringLiteral("25"));
        QCOMPARE(ReplyMember::shownOrEmpty(*changed, "remark"), QStringLiteral("改期"));
    }

    void deleteAsksFirst()
    {
        signIn();
        const std::optional<QJsonObject> slot = findSlot("2026-12-24", "10:00");
        QVERIFY(slot);
        EditScheduleWin* win = openEditor(*slot);

        m_f->click(centreOf(win->deleteBn));
        ConfirmWin* question = GlobalConstant::myConfirmWin;
        QVERIFY(question);
        QCOMPARE(question->message(), CommonTexts::DeleteQuestion);
        QCOMPARE(question->message(), QStringLiteral("您将进行删除操作，删除后将不能回复？"));
        m_f->click(centreOf(question->mConfirmCancel()));
        QCOMPARE(GetNetData::liveCount(), 0);
        QVERIFY(!win->isReleased());

        // Keeps the second tap on the same button from being taken together with the first as a
        // double tap.
        m_f->letDoubleTapTimePass();
        m_f->click(centreOf(win->deleteBn));
        // Cleared after the question is open, so the journal holds only what the confirmation
        // sends.
        m_server->clearJournal();
        m_f->click(centreOf(GlobalConstant::myConfirmWin->mConfirmOK()));
        QVERIFY(AppFixture::waitFor([] { return toast() == QStringLiteral("删除成功"); }));
        QCOMPARE(m_server->lastRequest("delete_booking_schedule.php").fieldNames(), (QStringList{"sid", "did"}));
        QCOMPARE(m_list->resets, 1);
        expectClosedAsByTheBackButton(win);
        // The slot must be gone from the server's list, not only from the window.
        QVERIFY(!findSlot("2026-12-24", "10:00").has_value());
    }

    // The server changes the slot all the same: the list and the toast say so.
    void answerForAClosedEditorStillReloads()
    {
        signIn();
        const std::optional<QJsonObject> slot = findSlot("2026-12-26", "14:30");
        QVERIFY(slot);
        EditScheduleWin* win = openEditor(*slot);
        m_f->click(centreOf(win->saveBn));
        // Closed by the back key while the change is under way.
        BackKeyRules::apply();
        // The window is released before the reply is waited for, so the reload and the toast
        // cannot depend on it still being there.
        m_f->clock().advance(EASED + 100);
        QVERIFY(win->isReleased());
        QVERIFY(AppFixture::settled());
        QCOMPARE(m_list->resets, 1);
        QCOMPARE(toast(), QStringLiteral("修改成功"));
    }

private:
    void signIn() { QVERIFY2(signInDemoDoctor(), "the demo doctor could not sign in"); }

    // Goes through the menu as a user does and waits out both movements, so the returned window
    // stands still and can be clicked.
    IncreaseTimeWin* openAddWindow()
    {
        NewPageWin::open();
        m_f->clock().advance(EASED);
        auto* menu = qobject_cast<NewPageWin*>(GlobalConstant::myNewPageWin.data());
        m_f->click(centreOf(menu->addTimeBn));
        m_f->clock().advance(EASED);
        return qobject_cast<IncreaseTimeWin*>(menu->timeWin.data());
    }

    // Opens the editor as a schedule row does, once its slot has loaded.
    EditScheduleWin* openEditor(const QJsonObject& slot)
    {
        // The main form is built first because the editor opens in the second layer, which is
        // reached through a global just below.
        auto* form = new MainForm();
        form->initMainForm();
        form->setX(0);
        auto* win = new EditScheduleWin(ReplyMember::idOf(slot, "sid").value_or(QString()));
        GlobalConstant::mySecondWin->openWin(win);
        m_f->clock().advance(EASED);
        // The date field fills when the slot arrives, so a non-empty date is the sign that it has
        // loaded.
        AppFixture::waitFor([win] { return !win->form()->dayTxt->text().isEmpty(); });
        AppFixture::settled();
        return win;
    }

    void expectClosedAsByTheBackButton(EditScheduleWin* win)
    {
        // Allows for the close and then for the header caption, which has a time of its own.
        m_f->clock().advance(EASED + HeaderWin::CAPTION_MS + FRAME);
        QVERIFY(win->isReleased());
        QVERIFY(GlobalConstant::myEditScheduleWin.isNull());
        QCOMPARE(GlobalConstant::myHeaderWin->backTxt->x(), HeaderWin::CAPTION_HIDDEN_X);
        // The header must be back in its resting state: caption at its hidden place and back
        // button off.
        QVERIFY(!GlobalConstant::myHeaderWin->backBn->isActive());
    }

    // Asks the server for the whole list and compares both texts exactly, so "9:30" would not find
    // a slot stored as "09:30". Returns nullopt when no row matches.
    std::optional<QJsonObject> findSlot(const QString& date, const QString& begin)
    {
        const QJsonObject reply = AppFixture::askRaw<ScheduleListReply>(
            [](Lifetime life, ReplyOk<ScheduleListReply> ok, GetNetData::Fail fail) {
                BookingEndpoints::scheduleList(life, ok, fail);
            });
        for (const QJsonValue& row : reply.value("resultlist").toArray()) {
            const QJsonObject slot = row.toObject();
            if (slot.value("date").toString() == date && slot.value("begintime").toString() == begin)
                return slot;
        }
        return std::nullopt;
    }

    // Lives for the whole run, while the fixture is made anew for each test.
    std::unique_ptr<DataServerProcess> m_server;
    std::unique_ptr<AppFixture> m_f;
    // Replaced by init() for every test and not deleted here.
    TestScheduleList* m_list = nullptr;
};

// The class is declared in a .cpp, so its generated meta-object code has to be included after it.
QTEST_MAIN(TestSlots)
#include "tst_slots.moc"
