/*
 * Opens a calendar centred on the window's own origin and turns a tapped day into one answer. The
 * base class gets the closing action, the calendar reports taps to choose(), and open() comes
 * last, once the calendar is in place.
 */
#include "DatePickerWin.h"

#include "GlobalConstant.h"
#include "static/pickers/CalendarGrid.h"
#include "static/pickers/SlotTexts.h"
#include "time/Scheduler.h"

namespace {
QDate openingDay(QDate date)
{
    const QDate today = Scheduler::instance()->currentDateTime().date();
    return SlotTexts::dayOf(SlotTexts::dateText(date), today);
}
} // namespace

DatePickerWin::DatePickerWin(Node* layer, QDate date, Callback cb)
    : PickerWin(GlobalConstant::myDatePickerWin, [this] { Dispose(); }), m_cb(std::move(cb))
{
    mCalendar = new CalendarGrid(openingDay(date), this);
    mCalendar->setPos(-CalendarGrid::WIDTH / 2, -CalendarGrid::HEIGHT / 2);
    mCalendar->onDayTapped = [this](QDate day) { choose(day); };
    open(layer);
}

void DatePickerWin::choose(QDate day)
{
    // Closed first: the answer may open another window.
    const Callback cb = m_cb;
    // From here on only the local copy of the callback is used, so nothing depends on this
    // window's members after it closes.
    Dispose();
    if (cb)
        cb(QDateTime(day, QTime(0, 0)));
}

void DatePickerWin::setFirstDay(QDate first)
{
    mCalendar->setFirstDay(first);
}
