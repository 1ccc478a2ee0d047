/*
 * Lays out five captioned rows from top to bottom, with m_nextY as the running top edge of the
 * next row, and closes the card with two buttons if a second caption is given. Typed text lives
 * only in the entries: pickers write into them, and texts() reads them for submit(), which checks
 * the result and hands it to onSave. Draft handling pairs entries, names and slot texts by index,
 * so their three lists must keep one order. keepDraft() has to run before offerTexts().
 */
#include "ScheduleForm.h"

#include "display/Label.h"
#include "display/Rect.h"
#include "display/TextEntry.h"
#include "display/TouchArea.h"
#include "static/CommonInfoBall.h"
#include "static/DatePickerWin.h"
#include "static/GlobalConstant.h"
#include "static/TimePicker.h"
#include "static/input/Draft.h"
#include "static/input/EntryLimit.h"
#include "static/input/KeyboardLift.h"
#include "static/net/TextFieldLimits.h"
#include "static/pickers/SlotTexts.h"
#include "static/theme/Theme.h"
#include "static/widgets/EntryHint.h"
#include "static/widgets/TextButton.h"
#include "time/Scheduler.h"

#include <QQuickItem>

namespace {
constexpr double ROW_H = 112;
constexpr double CAPTION_W = 150;
constexpr double PICK_W = 130;
constexpr double BUTTON_H = 96;
// What a row leaves beside the caption column and both margins: 640 - 150 = 490, less two margins.
constexpr double ENTRY_W = ScheduleForm::WIDTH - CAPTION_W - 2 * Theme::Margin;
// Makes room for the picker button at the row's right end, with half a margin between entry and
// button.
constexpr double SHORT_ENTRY_W = ENTRY_W - PICK_W - Theme::Margin / 2;
} // namespace

ScheduleForm::ScheduleForm(std::function<Node*()> pickerLayer, const std::optional<QString>& secondCaption,
                           Node* parent)
    : Node(parent), m_pickerLayer(std::move(pickerLayer))
{
    // The button strip is its height plus two margins, so the card is 5 * 112 + 96 = 656 units
    // plus three margins with buttons, and 560 plus one margin without.
    const double buttonsHeight = secondCaption ? BUTTON_H + 2 * Theme::Margin : 0;
    auto* face = new Rect(WIDTH, 5 * ROW_H + buttonsHeight + Theme::Margin, Theme::Card, this);
    face->setRadius(Theme::Radius);
    face->swallowTouches();
    using namespace TextFieldLimits;
    dayTxt =
        addField(QStringLiteral("坐诊日期"), QStringLiteral("格式：yyyy-mm-dd"), &dayTxt2, {SHORT_ENTRY_W, SLOT_DATE});
    // Has to follow the date row's addField() directly, since the button is placed on the row
    // added last.
    mSelectDate = addPickerButton([this] { openDatePicker(); });
    beginTimeTxt = addField(QStringLiteral("开始时间"), QStringLiteral("24小时制，格式：hh:mm"), &beginTimeTxt2,
                            {SHORT_ENTRY_W, SLOT_TIME});
    mSelectTime = addPickerButton([this] { openTimePicker(); });
    durationTxt =
        addField(QStringLiteral("持续时间"), QStringLiteral("单位：分钟"), &durationTxt2, {ENTRY_W, SLOT_DURATION});
    durationTxt->setContent(TextEntry::Content::Digits);
    priceTxt =
        addField(QStringLiteral("坐诊收费"), QStringLiteral("单位：人民币（元）"), &priceTxt2, {ENTRY_W, SLOT_PRICE});
    priceTxt->setContent(TextEntry::Content::Amount);
    remarkTxt = addField(QStringLiteral("备注"), QStringLiteral("备注说明"), &remarkTxt2, {ENTRY_W, SLOT_REMARK});
    // Without a caption saveBn and cancellBn both stay null, which setButtonsActive() allows for.
    if (secondCaption)
        buildButtons(*secondCaption);
    // fields() copies the entry pointers as they are now, so this comes after the last addField();
    // earlier, the list would hold nulls.
    new KeyboardLift(this, fields(), Theme::Margin);
}

QList<TextEntry*> ScheduleForm::fields() const
{
    return {dayTxt, beginTimeTxt, durationTxt, priceTxt, remarkTxt};
}

// Appends one row at m_nextY and moves m_nextY below it. Caption, entry and hint are each centred
// in the row by their own height, and the hint starts at the entry's x, so it lies over the empty
// entry.
TextEntry* ScheduleForm::addField(const QString& caption, const QString& hint, Label** hintTxt, FieldSize size)
{
    auto* captionTxt = new Label(caption, Theme::FontBody, Theme::Text, this);
    captionTxt->setPos(Theme::Margin, m_nextY + (ROW_H - captionTxt->textHeight()) / 2);
    auto* entry = new TextEntry(TextEntry::Lines::Single, size.width, Theme::FontBody, this);
    EntryLimit::cap(entry, size.maxChars);
    entry->setPos(Theme::Margin + CAPTION_W, m_nextY + (ROW_H - entry->height()) / 2);
    *hintTxt = new Label(hint, Theme::FontSmall, Theme::TextMuted, this);
    (*hintTxt)->setPos(entry->x(), m_nextY + (ROW_H - (*hintTxt)->textHeight()) / 2);
    EntryHint::showWhileEmpty(entry, *hintTxt);
    auto* line = new Rect(WIDTH - 2 * Theme::Margin, 2, Theme::Line, this);
    line->setPos(Theme::Margin, m_nextY + ROW_H - 2);
    m_nextY += ROW_H;
    return entry;
}

TouchArea* ScheduleForm::addPickerButton(std::function<void()> open)
{
    const double h = ROW_H - 40;
    TouchArea* button =
        TextButton::make(this, QStringLiteral("选择"),
                         {PICK_W, h, Theme::BrandLight, Theme::Brand, Theme::FontSmall, h / 2}, std::move(open));
    // m_nextY is already past the row, so one row height is taken back. For the first row that
    // gives 112 - 112 + 20 = 20; with a height of 72 the button ends at 92, leaving 20 units on
    // either side.
    button->setPos(WIDTH - Theme::Margin - PICK_W, m_nextY - ROW_H + 20);
    return button;
}

void ScheduleForm::buildButtons(const QString& secondCaption)
{
    // Three margins, left, middle and right, are taken off before the width is halved, so both
    // buttons are equally wide.
    const double w = (WIDTH - 3 * Theme::Margin) / 2;
    const double y = m_nextY + 1.5 * Theme::Margin;
    cancellBn = TextButton::make(this, secondCaption,
                                 {w, BUTTON_H, Theme::Line, Theme::Text, Theme::FontBody, BUTTON_H / 2}, [this] {
                                     // Checked at the tap, so a window may set onSecond after
                                     // construction or leave it unset.
                                     if (onSecond)
                                         onSecond();
                                 });
    cancellBn->setPos(Theme::Margin, y);
    saveBn = TextButton::make(this, QStringLiteral("保存"),
                              {w, BUTTON_H, Theme::Brand, Theme::TextOnBrand, Theme::FontBody, BUTTON_H / 2},
                              [this] { submit(); });
    saveBn->setPos(2 * Theme::Margin + w, y);
}

BookingEndpoints::ScheduleFields ScheduleForm::texts() const
{
    return {dayTxt->text(), beginTimeTxt->text(), durationTxt->text(), priceTxt->text(), remarkTxt->text()};
}

// Overwrites whatever is typed, unlike offerTexts(), which lets the draft decide field by field.
void ScheduleForm::setTexts(const BookingEndpoints::ScheduleFields& slot)
{
    dayTxt->setText(slot.date);
    beginTimeTxt->setText(slot.begintime);
    durationTxt->setText(slot.duration);
    priceTxt->setText(slot.price);
    remarkTxt->setText(slot.remark);
}

namespace {
// The fields as their draft names them, in the order of fields().
const QStringList DRAFT_NAMES = {QStringLiteral("date"), QStringLiteral("begintime"), QStringLiteral("duration"),
                                 QStringLiteral("price"), QStringLiteral("remark")};

// Must match the order of fields() and DRAFT_NAMES; a swapped entry would put one field's text
// into another.
QStringList textsOf(const BookingEndpoints::ScheduleFields& slot)
{
    return {slot.date, slot.begintime, slot.duration, slot.price, slot.remark};
}
} // namespace

void ScheduleForm::keepDraft(Draft* draft)
{
    m_draft = draft;
    const QList<TextEntry*> entries = fields();
    for (int i = 0; i < entries.size(); ++i)
        draft->bind(DRAFT_NAMES.at(i), entries.at(i));
}

void ScheduleForm::offerTexts(const BookingEndpoints::ScheduleFields& slot)
{
    const QList<TextEntry*> entries = fields();
    const QStringList texts = textsOf(slot);
    // Dereferences m_draft, which is null before keepDraft() and again once the draft is
    // destroyed.
    for (int i = 0; i < entries.size(); ++i)
        m_draft->offer(DRAFT_NAMES.at(i), entries.at(i), texts.at(i));
}

void ScheduleForm::setButtonsActive(bool active)
{
    for (TouchArea* button : {saveBn, cancellBn})
        if (button)
            button->setActive(active);
}

// Either picker blocks both buttons, so a second tap cannot stack a date picker on a time picker.
bool ScheduleForm::pickerOpen()
{
    return GlobalConstant::myDatePickerWin || GlobalConstant::myTimePickerWin;
}

void ScheduleForm::openDatePicker()
{
    if (pickerOpen())
        return;
    // Read once, so the day handed to dayOf() and the first selectable day agree even if midnight
    // passes in between.
    const QDate today = Scheduler::instance()->currentDateTime().date();
    auto* picker = new DatePickerWin(m_pickerLayer(), SlotTexts::dayOf(dayTxt->text(), today),
                                     lifetime().guard([this](const QDateTime& day) { selectDate(day); }));
    // The server takes no slot in the past.
    picker->setFirstDay(today);
}

void ScheduleForm::openTimePicker()
{
    if (pickerOpen())
        return;
    // The picker starts from the time parsed out of the field, so typed text and picked time share
    // one source.
    const SlotTexts::Time time = SlotTexts::timeOf(beginTimeTxt->text());
    new TimePicker(m_pickerLayer(), time.hour, time.minute,
                   lifetime().guard([this](int hour, int minute) { selectTime(hour, minute); }));
}

void ScheduleForm::selectDate(const QDateTime& day)
{
    // An invalid date leaves the field as it was.
    if (day.isValid())
        dayTxt->setText(SlotTexts::dateText(day.date()));
}

void ScheduleForm::selectTime(int hour, int minute)
{
    beginTimeTxt->setText(SlotTexts::timeText(hour, minute));
}

void ScheduleForm::submit()
{
    // One snapshot serves both the check and onSave, so what is saved is exactly what was checked.
    const BookingEndpoints::ScheduleFields slot = texts();
    // The remark is left out because it may be empty. The order decides the toast: with date and
    // price both empty, the date is named.
    const QString missing = SlotTexts::firstMissing({slot.date, slot.begintime, slot.duration, slot.price});
    if (!missing.isEmpty()) {
        CommonInfoBall::show(missing);
        return;
    }
    if (onSave)
        onSave(slot);
}
