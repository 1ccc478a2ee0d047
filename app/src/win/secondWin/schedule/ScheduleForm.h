#pragma once

#include "display/Node.h"
#include "static/net/BookingEndpoints.h"

#include <QDateTime>
#include <QPointer>

#include <functional>
#include <optional>

class Draft;
class Label;
class TextEntry;
class TouchArea;

// The five fields of a schedule slot with their hints, the date and time
// buttons that open the pickers, and the save and second buttons. Shared by
// the add window and the slot editor; what saving and the second button do
// is theirs. Save runs only when the four required texts are filled; the
// first empty one is named in a toast instead. While the soft keyboard is
// open the form moves up as far as the focused field needs to stay above it.
class ScheduleForm : public Node {
    Q_OBJECT
public:
    static constexpr double WIDTH = 640;

    // `pickerLayer` names the layer the pickers open in; `secondCaption` is
    // the face of cancellBn. Without one the card ends above the buttons and
    // has neither: the window's own bar saves by submit().
    ScheduleForm(std::function<Node*()> pickerLayer, const std::optional<QString>& secondCaption,
                 Node* parent = nullptr);

    // Runs with the texts as typed once the checks pass.
    std::function<void(const BookingEndpoints::ScheduleFields&)> onSave;
    std::function<void()> onSecond;

    // Returns the five texts as typed.
    [[nodiscard]] BookingEndpoints::ScheduleFields texts() const;
    // Fills the five fields (a loaded slot).
    void setTexts(const BookingEndpoints::ScheduleFields& slot);
    // Keeps the five fields in `draft`, showing what it kept.
    void keepDraft(Draft* draft);
    // A loaded slot (keepDraft() first): fills the fields the doctor has not changed.
    void offerTexts(const BookingEndpoints::ScheduleFields& slot);

    // The picker answers: write the day as yyyy-mm-dd, the time as hh:mm.
    void selectDate(const QDateTime& day);
    void selectTime(int hour, int minute);

    // Switches save and the second button off while a request is under way, on again after.
    void setButtonsActive(bool active);
    // What a tap of saveBn does: the checks (the first empty text named in a toast), then onSave.
    void submit();

    TextEntry* dayTxt = nullptr;
    TextEntry* beginTimeTxt = nullptr;
    TextEntry* durationTxt = nullptr;
    TextEntry* priceTxt = nullptr;
    TextEntry* remarkTxt = nullptr;
    Label* dayTxt2 = nullptr;
    Label* beginTimeTxt2 = nullptr;
    Label* durationTxt2 = nullptr;
    Label* priceTxt2 = nullptr;
    Label* remarkTxt2 = nullptr;
    TouchArea* mSelectDate = nullptr;
    TouchArea* mSelectTime = nullptr;
    TouchArea* saveBn = nullptr;
    TouchArea* cancellBn = nullptr;

private:
    struct FieldSize {
        double width;
        int maxChars;
    };
    TextEntry* addField(const QString& caption, const QString& hint, Label** hintTxt, FieldSize size);
    TouchArea* addPickerButton(std::function<void()> open);
    void buildButtons(const QString& secondCaption);
    void openDatePicker();
    void openTimePicker();
    [[nodiscard]] static bool pickerOpen();
    [[nodiscard]] QList<TextEntry*> fields() const;

    std::function<Node*()> m_pickerLayer;
    double m_nextY = 0;
    QPointer<Draft> m_draft;
};
