/*
 * Shows a panel with an hour wheel and a minute wheel and hands the chosen time to a callback. The
 * constructor builds the panel, opens it on the layer and then sets the wheels to the starting
 * time. Both buttons lead to answer(), which stops the wheels, reports their values on
 * confirmation and fades the window out before disposing of it.
 */
#include "TimePicker.h"

#include "GlobalConstant.h"
#include "display/Label.h"
#include "display/Rect.h"
#include "display/TouchArea.h"
#include "static/pickers/TimeWheel.h"
#include "static/theme/Theme.h"
#include "static/widgets/ModalBackground.h"
#include "static/widgets/TextButton.h"
#include "time/Tween.h"

#include <utility>

namespace {
constexpr double WHEEL_TOP = 60;
constexpr double BUTTON_H = 96;
constexpr double BUTTON_W = 240;
} // namespace

TimePicker::TimePicker(Node* layer, int hour, int minute, Callback cb)
    : PickerWin(GlobalConstant::myTimePickerWin, {}), m_cb(std::move(cb))
{
    buildPanel();
    open(layer);
    hourWheel->snapTo(hour);
    minuteWheel->snapTo(minute);
}

void TimePicker::buildPanel()
{
    mTimePickerWin = new Node(this);
    auto* face = new Rect(PANEL_WIDTH, PANEL_HEIGHT, Theme::Card, mTimePickerWin);
    face->setRadius(Theme::Radius);
    face->swallowTouches();
    // Puts the panel's centre on the origin of its parent node.
    face->setPos(-PANEL_WIDTH / 2, -PANEL_HEIGHT / 2);

    // What the two wheels leave of the width is split into three equal gaps: left, between and
    // right.
    const double gap = (PANEL_WIDTH - 2 * TimeWheel::WIDTH) / 3;
    hourWheel = new TimeWheel(23, this, face);
    hourWheel->setPos(gap, WHEEL_TOP);
    minuteWheel = new TimeWheel(59, this, face);
    minuteWheel->setPos(2 * gap + TimeWheel::WIDTH, WHEEL_TOP);
    auto* colon = new Label(QStringLiteral(":"), Theme::FontTitle + 8, Theme::Text, face);
    // Centred across the panel and, vertically, within the second row of the wheels.
    colon->setPos((PANEL_WIDTH - colon->textWidth()) / 2,
                  WHEEL_TOP + TimeWheel::ROW + (TimeWheel::ROW - colon->textHeight()) / 2);
    // Only the first pair spells out its type; the braced second one takes it from there.
    for (const auto& [caption, wheel] :
         {std::pair{QStringLiteral("时"), hourWheel}, {QStringLiteral("分"), minuteWheel}}) {
        auto* unit = new Label(caption, Theme::FontSmall, Theme::TextMuted, face);
        unit->setPos(wheel->x() + (TimeWheel::WIDTH - unit->textWidth()) / 2, (WHEEL_TOP - unit->textHeight()) / 2 + 6);
    }
    controlHour = hourWheel->control();
    controlMinute = minuteWheel->control();
    mTimePickerHour = hourWheel->strip();
    mTimePickerMinute = minuteWheel->strip();
    buildButtons(face);
}

void TimePicker::buildButtons(Node* face)
{
    const double y = PANEL_HEIGHT - BUTTON_H - Theme::Margin;
    const double gap = (PANEL_WIDTH - 2 * BUTTON_W) / 3;
    bnCancel = TextButton::make(face, QStringLiteral("取消"),
                                {BUTTON_W, BUTTON_H, Theme::Line, Theme::Text, Theme::FontBody, BUTTON_H / 2},
                                [this] { answer(false); });
    bnCancel->setPos(gap, y);
    bnOK = TextButton::make(face, QStringLiteral("确定"),
                            {BUTTON_W, BUTTON_H, Theme::Brand, Theme::TextOnBrand, Theme::FontBody, BUTTON_H / 2},
                            [this] { answer(true); });
    bnOK->setPos(2 * gap + BUTTON_W, y);
}

int TimePicker::hour() const
{
    return hourWheel->value();
}

int TimePicker::minute() const
{
    return minuteWheel->value();
}

void TimePicker::answer(bool ok)
{
    // A second tap during the closing animation ends here, so the callback runs at most once.
    if (m_closing)
        return;
    m_closing = true;
    hourWheel->stop();
    minuteWheel->stop();
    bnOK->setActive(false);
    bnCancel->setActive(false);
    // The wheels are stopped before they are read, and the callback gets its values before the
    // fade begins.
    if (ok && m_cb)
        m_cb(hour(), minute());
    Tween::to(myWinBackground, {{Prop::Alpha, 0}}, CLOSE_MS, Ease::CircIn);
    // Only this tween carries the end callback, so the window is disposed of once, after the panel
    // has faded.
    Tween::to(mTimePickerWin, {{Prop::Scale, CLOSED_SCALE}, {Prop::Alpha, 0}}, CLOSE_MS, Ease::CircIn, lifetime(),
              [this] { Dispose(); });
}
