/*
 * Builds a message dialog on DialogFrame with a filled text field of its own. show() puts it on
 * the stage, and a tap on either button passes that button's callback to answer().
 */
#include "AlertWin.h"

#include "display/Label.h"
#include "display/Rect.h"
#include "display/TouchArea.h"
#include "static/GlobalConstant.h"
#include "static/theme/Theme.h"

#include <cmath>

namespace {
constexpr double FIELD_W = 400;
constexpr double FIELD_H = 300;
constexpr double FIELD_PADDING = 20;
constexpr double BOX_HEIGHT_ALERT = 480;
} // namespace

AlertWin* AlertWin::show(const QString& msg, Callback ok, Callback cancel)
{
    // Without a stage no window is made: the caller gets null and neither callback runs.
    if (!GlobalConstant::myStage)
        return nullptr;
    auto* win = new AlertWin(msg, std::move(ok), std::move(cancel), new Node());
    win->showOn(GlobalConstant::myStage);
    return win;
}

AlertWin::AlertWin(const QString& msg, Callback ok, Callback cancel, Node* box)
    : DialogFrame(box, cancel ? Buttons::OkAndCancel : Buttons::OkOnly, BOX_HEIGHT_ALERT), m_msg(msg)
{
    // The alert shows its text field itself, filled, centred 50 units above the box's centre.
    auto* field = new Rect(FIELD_W, FIELD_H, QColor(0xfb, 0xf8, 0xf2), box);
    field->setRadius(Theme::Radius);
    // The field spans -200 to 200 across and -200 to 100 down, around a centre at y = -50.
    field->setPos(-FIELD_W / 2, -FIELD_H / 2 - 50);
    Label* text = layoutMessage(field, msg, FIELD_W, 40, Theme::AlertText, FIELD_H - 2 * FIELD_PADDING);
    // Inside the field the text keeps the same rule, centred on the field.
    text->setPos(FIELD_W / 2 + text->x(), FIELD_H / 2 + text->y() + 50);
    okArea()->onClick = [this, ok = std::move(ok)] { answer(ok); };
    // Moving from cancel is possible here because the base initialiser has already chosen the
    // buttons from it.
    if (TouchArea* cancelBn = cancelArea())
        cancelBn->onClick = [this, cancel = std::move(cancel)] { answer(cancel); };
}

void AlertWin::onRemoved()
{
    setAlpha(0);
    setButtonsActive(false);
}
