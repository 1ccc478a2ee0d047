#pragma once

#include "static/pickers/PickerWin.h"

#include <functional>

class TimeWheel;
class TouchArea;

// The modal time picker: a panel with an hour and a minute wheel and OK and
// Cancel, centred on the screen over a dim background that takes touches, in
// the layer its caller names. OK hands the wheels' values to the callback;
// both buttons then close it with a short shrink and fade. Registers in
// myTimePickerWin.
class TimePicker : public PickerWin {
    Q_OBJECT
public:
    using Callback = std::function<void(int hour, int minute)>;

    static constexpr double PANEL_WIDTH = 600;
    static constexpr double PANEL_HEIGHT = 620;
    static constexpr qint64 CLOSE_MS = 100;
    static constexpr double CLOSED_SCALE = 0.95;

    // Opens at once in `layer`; the wheels turn to `hour` (held to 0-23) and
    // `minute` (held to 0-59). A caller that may close first passes a
    // callback guarded by its lifetime.
    TimePicker(Node* layer, int hour = 0, int minute = 0, Callback cb = {});

    [[nodiscard]] int hour() const;
    [[nodiscard]] int minute() const;

    Node* mTimePickerWin = nullptr; // the panel, its origin at its centre
    TouchArea* bnOK = nullptr;
    TouchArea* bnCancel = nullptr;
    TimeWheel* hourWheel = nullptr;
    TimeWheel* minuteWheel = nullptr;
    TouchArea* controlHour = nullptr;
    TouchArea* controlMinute = nullptr;
    Node* mTimePickerHour = nullptr;
    Node* mTimePickerMinute = nullptr;

private:
    void buildPanel();
    void buildButtons(Node* face);
    void answer(bool ok);

    Callback m_cb;
    bool m_closing = false;
};
