/*
 * Tests the month calendar and the hour and minute wheels by pressing, dragging and wheeling in a
 * 720 by 1280 window with a clock the cases advance by hand. openDate() and openTime() hang a
 * picker on the top-most layer and store its answer in m_day or m_time, which init() empties, so
 * an empty value means that nothing was chosen. The wheels turn to their opening time in an
 * animation, so a case usually advances past TimeWheel::SNAP_MS before it touches them. Closing is
 * animated for the time picker as well, and answers are checked apart from the picker's release.
 */
#include "AppFixture.h"

#include "display/Label.h"
#include "display/TouchArea.h"
#include "main/BackKeyRules.h"
#include "static/DatePickerWin.h"
#include "static/GlobalConstant.h"
#include "static/TimePicker.h"
#include "static/input/KineticCoast.h"
#include "static/pickers/CalendarGrid.h"
#include "static/pickers/TimeWheel.h"
#include "static/widgets/ModalBackground.h"
#include "win/topmostWin/TopmostMc.h"

#include <QtTest>

#include <optional>

namespace {
// Added to or taken from a duration to land just after or just before its end.
constexpr qint64 FRAME = ManualScheduler::FRAME_MS;

QPointF centreOf(const Node* node)
{
    // The point is worked out at the time of the call, so it has to be asked for again after the
    // node has moved.
    return node->mapToScreen(node->localBounds().center());
}

struct TimeAnswer {
    int hour;
    int minute;
};
} // namespace

class TestPickers : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_f = std::make_unique<AppFixture>(QSize(720, 1280));
        // Must exist before a picker is opened, since openDate() and openTime() pass it on as the
        // parent.
        new TopmostMc();
        m_day.reset();
        m_time.reset();
    }

    void cleanup() { m_f.reset(); }

    void calendarOpensOnTheMonthAndAnswersTheTappedDay()
    {
        auto* picker = openDate(QDate(2015, 6, 1));
        QCOMPARE(GlobalConstant::myDatePickerWin.data(), picker);
        QCOMPARE(picker->mCalendar->title(), QStringLiteral("六月 - 2015"));
        QVERIFY(picker->mCalendar->isLit(1));
        QVERIFY(!picker->mCalendar->isLit(12));
        // 1 June 2015 was a Monday: Sunday the 7th starts the next row at the left.
        TouchArea* first = picker->mCalendar->dayCell(1);
        TouchArea* sunday = picker->mCalendar->dayCell(7);
        QVERIFY(sunday->x() < first->x());
        // Seven days later is the same weekday, so the 14th stands in the column of the 7th.
        QCOMPARE(picker->mCalendar->dayCell(14)->x(), sunday->x());
        QVERIFY(sunday->y() > first->y());
        // June has 30 days, and a day the month does not have gives null instead of a cell.
        QCOMPARE(picker->mCalendar->dayCell(31), nullptr);

        // The tap closes the picker and may delete it, so it is watched instead of being used
        // through the plain pointer.
        const QPointer<DatePickerWin> watched = picker;
        m_f->click(picker->mCalendar->dayCell(12));
        QVERIFY(m_day.has_value());
        QCOMPARE(*m_day, QDateTime(QDate(2015, 6, 12), QTime(0, 0)));
        QVERIFY(!watched || watched->isReleased());
        QVERIFY(GlobalConstant::myDatePickerWin.isNull());
    }

    void calendarArrowsStopAtTheRangeEnds_data()
    {
        QTest::addColumn<QDate>("open");
        QTest::addColumn<int>("steps"); // < 0: previous month arrow, > 0: next
        QTest::addColumn<QString>("title");
        // Whether the arrow that was pressed, previous or next, is still active at the end. It
        // does not mean the left arrow.
        QTest::addColumn<bool>("arrowLeftActive");
        QTest::addColumn<bool>("stillLit"); // the opening day is still in view

        QTest::newRow("back into the first month") << QDate(1900, 3, 5) << -2 << "一月 - 1900" << false << false;
        // All three presses meet the end of the range, so the month stays and its selected day is
        // still lit.
        QTest::newRow("not before January 1900") << QDate(1900, 1, 1) << -3 << "一月 - 1900" << false << true;
        QTest::newRow("on into the last month") << QDate(2999, 10, 31) << 2 << "十二月 - 2999" << false << false;
        QTest::newRow("not past December 2999") << QDate(2999, 12, 31) << 4 << "十二月 - 2999" << false << true;
        // 20 December 2015 and one press forward give January 2016. The arrow stays active, and
        // the 20th of January is not lit although the day number is the same.
        QTest::newRow("across a year") << QDate(2015, 12, 20) << 1 << "一月 - 2016" << true << false;
    }

    void calendarArrowsStopAtTheRangeEnds()
    {
        QFETCH(QDate, open);
        QFETCH(int, steps);
        QFETCH(QString, title);
        QFETCH(bool, arrowLeftActive);
        QFETCH(bool, stillLit);

        auto* picker = openDate(open);
        TouchArea* arrow = steps < 0 ? picker->mCalendar->prevBn : picker->mCalendar->nextBn;
        // Pressed by position even after the arrow has gone inactive, since the surplus presses
        // must change nothing.
        for (int i = 0; i < std::abs(steps); ++i)
            m_f->click(centreOf(arrow));
        QCOMPARE(picker->mCalendar->title(), title);
        QCOMPARE(picker->mCalendar->titleTxt->text(), title);
        QCOMPARE(arrow->isActive(), arrowLeftActive);
        // The selection is lit only in its own month.
        QCOMPARE(picker->mCalendar->isLit(open.day()), stillLit);
    }

    void calendarOpensOnTodayForNoRealDay_data()
    {
        QTest::addColumn<QDate>("open");
        QTest::newRow("invalid") << QDate();
        // This row and the next lie one day outside the range on either side, which runs from 1
        // January 1900 to 31 December 2999.
        QTest::newRow("before 1900") << QDate(1899, 12, 31);
        QTest::newRow("after 2999") << QDate(3000, 1, 1);
    }

    void calendarOpensOnTodayForNoRealDay()
    {
        QFETCH(QDate, open);
        // Today comes from the fixture's clock, which the calendar is expected to follow as well.
        const QDate today = m_f->clock().currentDateTime().date();
        auto* picker = openDate(open);
        QCOMPARE(picker->mCalendar->shownYear(), today.year());
        QCOMPARE(picker->mCalendar->shownMonth(), today.month());
        QVERIFY(picker->mCalendar->isLit(today.day()));
    }

    void calendarBackgroundAndBackKeyCloseWithoutAnswer_data()
    {
        QTest::addColumn<bool>("backKey");
        QTest::newRow("background") << false;
        QTest::newRow("back key") << true;
    }

    void calendarBackgroundAndBackKeyCloseWithoutAnswer()
    {
        QFETCH(bool, backKey);
        const QPointer<DatePickerWin> picker = openDate(QDate(2015, 6, 1));
        if (backKey)
            BackKeyRules::apply();
        else
            m_f->click(QPointF(20, 20));
        // Closing may already have deleted the picker or just released it; both count as closed.
        QVERIFY(!picker || picker->isReleased());
        QVERIFY(GlobalConstant::myDatePickerWin.isNull());
        QVERIFY(!m_day.has_value());
    }

    void wheelsTurnToTheOpeningTimeIn100Ms()
    {
        auto* picker = openTime(9, 5);
        QCOMPARE(GlobalConstant::myTimePickerWin.data(), picker);
        m_f->clock().advance(TimeWheel::SNAP_MS - FRAME);
        // The strip moves up, to smaller y, as the value grows. One frame before the end it is
        // therefore still above its target in number.
        QVERIFY(picker->mTimePickerHour->y() > TimeWheel::yOf(9));
        m_f->clock().advance(2 * FRAME);
        // Value 0 stands at -76 and each row takes 120, so hour 9 is at -76 - 9 * 120 = -1156 and
        // minute 5 at -76 - 5 * 120 = -676.
        QCOMPARE(picker->mTimePickerHour->y(), -1156.0);
        QCOMPARE(picker->mTimePickerMinute->y(), -676.0);

        m_f->click(centreOf(picker->bnOK));
        // The answer is given at the press, before the closing animation has run.
        QVERIFY(m_time.has_value());
        QCOMPARE(m_time->hour, 9);
        QCOMPARE(m_time->minute, 5);
        // It shrinks and fades about its centre, then goes.
        m_f->clock().advance(TimePicker::CLOSE_MS - FRAME);
        QVERIFY(!picker->isReleased());
        m_f->clock().advance(2 * FRAME);
        // The picker can still be read here because it is released but its deletion has not been
        // carried out.
        QCOMPARE(picker->mTimePickerWin->scale(), TimePicker::CLOSED_SCALE);
        QCOMPARE(picker->mTimePickerWin->alpha(), 0.0);
        QCOMPARE(picker->mTimePickerWin->x(), 0.0);
        QVERIFY(picker->isReleased());
        QVERIFY(GlobalConstant::myTimePickerWin.isNull());
    }

    // A mouse wheel turns each wheel a value a notch (down: the next value), and OK right
    // after the last notch takes what is shown.
    void wheelsTurnByTheMouseWheel()
    {
        auto* picker = openTime(9, 5);
        m_f->clock().advance(TimeWheel::SNAP_MS + FRAME);
        // One notch is 120 units of angle in Qt, and turning down is negative.
        auto wheelAt = [this](QPointF at, int notchesDown) { m_f->wheel(at, QPoint(0, -120 * notchesDown)); };
        auto wheel = [&](const Node* over, int notchesDown) { wheelAt(centreOf(over), notchesDown); };
        wheel(picker->hourWheel->control(), 1);
        wheel(picker->minuteWheel->control(), -2);
        // Below the panel, where the minute strip runs on unseen, nothing turns.
        wheelAt(QPointF(centreOf(picker->minuteWheel->control()).x(), m_f->window().height() - 10), 1);
        // The two turns make 9 + 1 = 10 and 5 - 2 = 3. No clock step comes before this press, so
        // OK must count them without waiting for the strips.
        m_f->click(centreOf(picker->bnOK));
        QVERIFY(m_time.has_value());
        QCOMPARE(m_time->hour, 10);
        QCOMPARE(m_time->minute, 3);
    }

    void wheelsHoldTheOpeningTimeToTheClock()
    {
        auto* picker = openTime(25, 70);
        m_f->clock().advance(TimeWheel::SNAP_MS + FRAME);
        // Hours are held to 0 to 23 and minutes to 0 to 59, so 25:70 opens as 23:59.
        QCOMPARE(picker->hour(), 23);
        QCOMPARE(picker->minute(), 59);
        QCOMPARE(picker->mTimePickerHour->y(), TimeWheel::yOf(23));
    }

    void dragSnapsToTheNearestValue_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("drag"); // finger travel in screen pixels (scale 1); up is negative
        QTest::addColumn<int>("hour");

        // With rows of 120, 250 is a little over two rows, so the wheel settles two hours on.
        // Dragging up raises the value and dragging down lowers it.
        QTest::newRow("250 up from 9") << 9 << -250 << 11;
        QTest::newRow("250 down from 9") << 9 << 250 << 7;
        // 500 up from 20 would pass 24, so the strip stops at 23. In the next row 680 down from 5
        // would pass 0 in the same way.
        QTest::newRow("past the end") << 20 << -500 << 23;
        QTest::newRow("past the start") << 5 << 680 << 0;
        // Half a row up from 2 and half a row down from 3 both leave the strip at -376, midway
        // between the two, and midway goes to the lower value.
        QTest::newRow("half up from 2") << 2 << -60 << 2;
        QTest::newRow("half down from 3") << 3 << 60 << 2;
    }

    void dragSnapsToTheNearestValue()
    {
        QFETCH(int, start);
        QFETCH(int, drag);
        QFETCH(int, hour);

        auto* picker = openTime(start, 30);
        m_f->clock().advance(TimeWheel::SNAP_MS + FRAME);
        const QPointF from = centreOf(picker->controlHour);
        m_f->press(from);
        m_f->clock().advance(FRAME);
        m_f->move(from + QPointF(0, drag));
        m_f->clock().advance(FRAME);
        // During the drag the strip follows the finger one to one, but not past its ends: from 20,
        // 500 up would give -2976 and is held at -2836, the place of 23.
        QCOMPARE(picker->mTimePickerHour->y(), std::clamp(TimeWheel::yOf(start) + drag, TimeWheel::yOf(23), -76.0));
        // Released off the touch area: the stage's release still ends the drag.
        m_f->release(from + QPointF(0, drag));
        m_f->clock().advance(TimeWheel::SNAP_MS + FRAME);
        QCOMPARE(picker->hour(), hour);
        QCOMPARE(picker->mTimePickerHour->y(), TimeWheel::yOf(hour));
        QCOMPARE(picker->minute(), 30);
        // No longer following the finger.
        m_f->move(from);
        m_f->clock().advance(FRAME);
        QCOMPARE(picker->mTimePickerHour->y(), TimeWheel::yOf(hour));
    }

    // A flick (150 units in 300 ms, as on the lists) coasts the minutes on by the kinetic list's
    // rules and settles on a row, further than the same stroke made slowly; a press catches it.
    void flickCoastsAndSettlesOnARow_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("drag"); // screen pixels at scale 1; up is negative
        QTest::newRow("up from 0") << 0 << -150;
        QTest::newRow("down from 30") << 30 << 150;
        QTest::newRow("down from 2: held at 0") << 2 << 150;
    }
    void flickCoastsAndSettlesOnARow()
    {
        QFETCH(int, start);
        QFETCH(int, drag);
        // Opens a picker and makes one even stroke that lasts ms. It returns right after the
        // release, so the caller decides how much of the coast to let pass.
        const auto stroke = [&](qint64 ms) {
            auto* picker = openTime(9, start);
            m_f->clock().advance(TimeWheel::SNAP_MS + FRAME);
            const QPointF from = centreOf(picker->controlMinute);
            m_f->press(from);
            for (qint64 t = FRAME; t < ms; t += FRAME) {
                m_f->clock().advance(FRAME);
                m_f->move(from + QPointF(0, drag * double(t) / ms));
            }
            // The loop stops short of ms, and this last move lands exactly on drag. Slow and fast
            // strokes thus cover the same distance and differ in speed alone.
            m_f->clock().advance(FRAME);
            m_f->move(from + QPointF(0, drag));
            m_f->clock().advance(FRAME);
            m_f->release(from + QPointF(0, drag));
            return picker;
        };
        // The longest coast, the snap to a row and one frame: after this time a wheel is at rest.
        const qint64 coastEnd = KineticCoast::TICKS * KineticCoast::TICK_MS + TimeWheel::SNAP_MS + FRAME;

        // Longer than a flick may last, so the wheel does not coast and gives the value to compare
        // with.
        TimePicker* slow = stroke(KineticCoast::ROLL_MAX_MS + 100);
        m_f->clock().advance(coastEnd);
        const int dragged = slow->minute();
        // 150 over rows of 120 is 1.25, which settles one row on: 0 becomes 1, 30 becomes 29 and 2
        // becomes 1.
        QCOMPARE(dragged, std::max(0, start - drag / int(TimeWheel::ROW)));
        // Closed and deleted before the next stroke opens its own picker, so the two do not lie on
        // top of each other.
        slow->Dispose();
        AppFixture::flushDeletes();

        TimePicker* flicked = stroke(300);
        Node* strip = flicked->mTimePickerMinute;
        const double released = strip->y();
        m_f->clock().advance(4 * KineticCoast::TICK_MS);
        // The product is positive when the strip has moved in the direction of the drag, whichever
        // sign the drag has.
        QVERIFY2((strip->y() - released) * drag > 0, "the flick coasts on its way");
        m_f->clock().advance(coastEnd);
        const int settled = flicked->minute();
        QCOMPARE(strip->y(), TimeWheel::yOf(settled));
        // From 2 the drag alone ends on 1, and the coast can add one more row before the strip
        // meets its end at 0.
        if (start == 2)
            QCOMPARE(settled, 0);
        else
            QVERIFY2(drag < 0 ? settled > dragged : settled < dragged,
                     qPrintable(QStringLiteral("settled on %1, the drag alone on %2").arg(settled).arg(dragged)));
        flicked->Dispose();
        AppFixture::flushDeletes();

        // A press during the coast holds the wheel where it is.
        TimePicker* caught = stroke(300);
        m_f->clock().advance(3 * KineticCoast::TICK_MS);
        const double held = caught->mTimePickerMinute->y();
        m_f->press(centreOf(caught->controlMinute));
        // Waits out the whole coast with the finger down, to show that the strip stays put, even
        // between two rows. The release then lets it snap.
        m_f->clock().advance(coastEnd);
        QCOMPARE(caught->mTimePickerMinute->y(), held);
        m_f->release(centreOf(caught->controlMinute));
        m_f->clock().advance(TimeWheel::SNAP_MS + FRAME);
        QCOMPARE(caught->mTimePickerMinute->y(), TimeWheel::yOf(caught->minute()));
    }

    void cancelBackgroundAndBackKeyLeaveTheTimeUnanswered_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("cancel") << "cancel";
        QTest::newRow("background") << "background";
        QTest::newRow("back key") << "backKey";
    }

    void cancelBackgroundAndBackKeyLeaveTheTimeUnanswered()
    {
        QFETCH(QString, how);
        auto* picker = openTime(9, 5);
        m_f->clock().advance(TimeWheel::SNAP_MS + FRAME);
        if (how == "cancel") {
            m_f->click(centreOf(picker->bnCancel));
            // A second tap while it closes answers nothing either.
            m_f->click(centreOf(picker->bnOK));
            m_f->clock().advance(TimePicker::CLOSE_MS + FRAME);
        } else if (how == "background") {
            m_f->click(QPointF(20, 20));
            m_f->clock().advance(TimePicker::CLOSE_MS + FRAME);
            // Unlike the calendar, the time picker stays open here, so the checks for a closed
            // picker below do not apply to this row.
            QVERIFY2(!picker->isReleased(), "the background of the time picker does nothing");
            return;
        } else {
            // No clock step follows, since the back key is expected to release the picker at once,
            // without the closing animation.
            BackKeyRules::apply();
        }
        QVERIFY(picker->isReleased());
        QVERIFY(GlobalConstant::myTimePickerWin.isNull());
        QVERIFY(!m_time.has_value());
    }

    void okTwiceAnswersOnce()
    {
        int answers = 0;
        // Opened directly with a counting callback, because m_time would simply be overwritten and
        // could not show a second answer.
        auto* picker = new TimePicker(GlobalConstant::myTopmostMc, 4, 0, [&answers](int, int) { ++answers; });
        m_f->clock().advance(TimeWheel::SNAP_MS + FRAME);
        m_f->click(centreOf(picker->bnOK));
        m_f->click(centreOf(picker->bnOK));
        m_f->clock().advance(TimePicker::CLOSE_MS + FRAME);
        QCOMPARE(answers, 1);
    }

    void pickersCoverTheScreenCentred()
    {
        auto* date = openDate(QDate(2015, 6, 1));
        // The picker's own origin lies at the centre of the 720 by 1280 screen, while its
        // background still has to start at the screen's corner.
        QCOMPARE(date->x(), 360.0);
        QCOMPARE(date->y(), 640.0);
        QCOMPARE(date->myWinBackground->mapToScreen(QPointF(0, 0)), QPointF(0, 0));
        QCOMPARE(date->myWinBackground->rectHeight(), ModalBackground::screenHeight());
        date->Dispose();
        auto* time = openTime(9, 5);
        m_f->clock().advance(TimeWheel::SNAP_MS + FRAME);
        QCOMPARE(time->mapToScreen(QPointF(0, 0)), QPointF(360, 640));
    }

private:
    DatePickerWin* openDate(QDate date)
    {
        return new DatePickerWin(GlobalConstant::myTopmostMc, date, [this](const QDateTime& day) { m_day = day; });
    }

    TimePicker* openTime(int hour, int minute)
    {
        return new TimePicker(GlobalConstant::myTopmostMc, hour, minute, [this](int h, int m) {
            m_time = TimeAnswer{h, m};
        });
    }

    std::unique_ptr<AppFixture> m_f;
    // Empty until a picker answers, which tells a close without a choice apart from an answer such
    // as midnight.
    std::optional<QDateTime> m_day;
    std::optional<TimeAnswer> m_time;
};

QTEST_MAIN(TestPickers)
#include "tst_pickers.moc"
