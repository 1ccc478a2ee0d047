#pragma once

#include "static/pickers/PickerWin.h"

#include <QDateTime>

#include <functional>

class CalendarGrid;

// The modal date picker: a month calendar centred on the screen over a dim
// background, in the layer its caller names. A tapped day is handed to the
// callback (at local midnight) and the picker closes; a tap on the
// background closes it without an answer. Registers in myDatePickerWin.
class DatePickerWin : public PickerWin {
    Q_OBJECT
public:
    using Callback = std::function<void(const QDateTime& day)>;

    // Opens at once in `layer` on the month of `date`; a date that is no
    // real day from 1900 to 2999 opens on today. A caller that may close
    // first passes a callback guarded by its lifetime.
    DatePickerWin(Node* layer, QDate date, Callback cb = {});

    // Days before `first` are dimmed and cannot be chosen (see CalendarGrid::setFirstDay).
    void setFirstDay(QDate first);

    CalendarGrid* mCalendar = nullptr;

private:
    void choose(QDate day);

    Callback m_cb;
};
