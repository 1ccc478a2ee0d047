#pragma once

#include "NewPageEntryWin.h"
#include "static/net/ResendCheck.h"

class ScheduleForm;

// Adds a schedule slot: the slot form in the top-most layer, its pickers in
// the same layer. Saving sends the five texts as typed; on success, and on
// cancel, the window closes and the schedule list loads again. The same slot
// sent again after a try that timed out is looked for in the schedule first.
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
    void onPublishFailed() override;

private:
    void add();
    void publishSlot();

    ScheduleForm* m_form;
    ResendCheck m_resend;
};
