#pragma once

#include "EditFormWin.h"

#include <QString>

class ScheduleForm;
class TouchArea;

// Changes or deletes a slot without a booking: the slot form loaded from the
// server; its pickers open in the third layer. After a change or deletion the
// schedule list loads again. Registers in myEditScheduleWin.
class EditScheduleWin : public EditFormWin {
    Q_OBJECT
public:
    // Builds the window for slot `sid` and loads it. Without a parent it
    // adds itself to the second layer; the opening row slides it in.
    explicit EditScheduleWin(const QString& sid, Node* parent = nullptr);

    [[nodiscard]] QString sid() const { return m_sid; }
    // The five fields with their hints; the bar saves them.
    [[nodiscard]] ScheduleForm* form() const { return m_form; }

    // The bar's buttons.
    TouchArea* deleteBn = nullptr;
    TouchArea* saveBn = nullptr;

protected:
    [[nodiscard]] std::function<void()> listReload() const override;

private:
    void buildForm();
    void load();
    // The form's checks, then modify_booking_schedule.php.
    void save() override;
    void sendChange();
    void deleteItem() override;

    QString m_sid;
    ScheduleForm* m_form = nullptr;
};
