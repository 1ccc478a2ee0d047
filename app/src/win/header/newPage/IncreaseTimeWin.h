#pragma once

#include "NewPageEntryWin.h"

class Label;
class ScheduleForm;
class TextEntry;
class TouchArea;

// Adds a schedule slot: the slot form in the top-most layer, its pickers in
// the same layer. Saving sends the five texts as typed; on success, and on
// cancel, the window closes and the schedule list loads again.
class IncreaseTimeWin : public NewPageEntryWin {
    Q_OBJECT
public:
    static constexpr double TOP = 140;

    // Empties the five fields and adds itself to the top-most layer.
    IncreaseTimeWin();

    ScheduleForm* form() const { return m_form; }
    TextEntry* dayTxt = nullptr;
    TextEntry* beginTimeTxt = nullptr;
    TextEntry* durationTxt = nullptr;
    TextEntry* priceTxt = nullptr;
    TextEntry* remarkTxt = nullptr;
    TouchArea* mSelectDate = nullptr;
    TouchArea* mSelectTime = nullptr;
    TouchArea* saveBn = nullptr;
    TouchArea* cancellBn = nullptr;

protected:
    void onCleared() override;
    void onRemoved() override;

private:
    void add();

    ScheduleForm* m_form;
};
