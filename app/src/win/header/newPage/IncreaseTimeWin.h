#pragma once

#include "NewPageEntryWin.h"

class ScheduleForm;

// Adds a schedule slot: the slot form in the top-most layer, its pickers in
// the same layer. Saving sends the five texts as typed; on success, and on
// cancel, the window closes and the schedule list loads again.
class IncreaseTimeWin : public NewPageEntryWin {
    Q_OBJECT
public:
    static constexpr double TOP = 140;

    // Empties the five fields and adds itself to the top-most layer.
    IncreaseTimeWin();

    // The five fields with their hints and the buttons, dayTxt to cancellBn.
    [[nodiscard]] ScheduleForm* form() const { return m_form; }

protected:
    void onCleared() override;
    void setButtonsActive(bool active) override;

private:
    void add();

    ScheduleForm* m_form;
};
