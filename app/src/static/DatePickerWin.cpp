#include "DatePickerWin.h"

#include "CalendarGrid.h"
#include "GlobalConstant.h"
#include "ModalBackground.h"
#include "SlotTexts.h"
#include "time/Scheduler.h"

namespace {
QDate openingDay(QDate date)
{
    const QDate today = Scheduler::instance()->currentDateTime().date();
    return SlotTexts::dayOf(SlotTexts::dateText(date), today);
}
} // namespace

DatePickerWin::DatePickerWin(Node* layer, QDate date, Callback cb) : m_cb(std::move(cb))
{
    setPos(GlobalConstant::MAIN_WIDTH / 2.0, ModalBackground::screenHeight() / 2);
    myWinBackground = new ModalBackground(this, [this] { Dispose(); });
    myWinBackground->setPos(-x(), -y());
    mCalendar = new CalendarGrid(openingDay(date), this);
    mCalendar->setPos(-CalendarGrid::WIDTH / 2, -CalendarGrid::HEIGHT / 2);
    mCalendar->onDayTapped = [this](QDate day) { choose(day); };
    GlobalConstant::myDatePickerWin = this;
    if (layer)
        layer->addChild(this);
}

void DatePickerWin::choose(QDate day)
{
    // Closed first: the answer may open another window.
    const Callback cb = m_cb;
    Dispose();
    if (cb)
        cb(QDateTime(day, QTime(0, 0)));
}

void DatePickerWin::Dispose()
{
    if (isReleased())
        return;
    setAlpha(0);
    removeChildren();
    if (parentNode())
        removeFromParent();
    else
        GlobalConstant::forget(GlobalConstant::myDatePickerWin, this);
}

void DatePickerWin::onRemoved()
{
    GlobalConstant::forget(GlobalConstant::myDatePickerWin, this);
}
