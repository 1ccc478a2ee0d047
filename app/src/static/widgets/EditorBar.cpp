/*
 * Lays out a title between a delete and a save button on a bar that swallows the touches falling
 * beside them. The owner supplies both actions and switches the buttons through
 * setButtonsActive().
 */
#include "EditorBar.h"

#include "TextButton.h"
#include "display/Label.h"
#include "display/TouchArea.h"
#include "static/GlobalConstant.h"
#include "static/theme/Theme.h"

namespace {
constexpr double BUTTON_Y = (EditorBar::HEIGHT - EditorBar::BUTTON_H) / 2;
// Each side gives up 30 + 128 + 15 = 173 units, which keeps the title 15 clear of the buttons and
// centred on the bar.
constexpr double TITLE_W = GlobalConstant::MAIN_WIDTH - 2 * (Theme::Margin + EditorBar::BUTTON_W + Theme::Margin / 2);

TextButton::Look buttonLook(const QColor& fill)
{
    return {EditorBar::BUTTON_W, EditorBar::BUTTON_H, fill,
            Theme::TextOnBrand,  Theme::FontBody,     EditorBar::BUTTON_H / 2};
}
} // namespace

EditorBar::EditorBar(const QString& title, std::function<void()> onDelete, std::function<void()> onSave, Node* parent)
    : Rect(GlobalConstant::MAIN_WIDTH, HEIGHT, Theme::Card, parent)
{
    swallowTouches();
    auto* line = new Rect(GlobalConstant::MAIN_WIDTH, 1, Theme::Line, this);
    // The line takes the bar's last unit, inside HEIGHT.
    line->setY(HEIGHT - 1);
    titleTxt = new Label(title, Theme::FontTitle, Theme::Text, this);
    titleTxt->setBold(true);
    titleTxt->setAlign(Label::Align::Center);
    // Set before the height is read below, since a title that wraps is taller.
    titleTxt->setWrapWidth(TITLE_W);
    titleTxt->setPos((GlobalConstant::MAIN_WIDTH - TITLE_W) / 2, (HEIGHT - titleTxt->textHeight()) / 2);
    deleteBn = TextButton::make(this, QStringLiteral("删除"), buttonLook(Theme::Danger), std::move(onDelete));
    deleteBn->setPos(Theme::Margin, BUTTON_Y);
    saveBn = TextButton::make(this, QStringLiteral("保存"), buttonLook(Theme::Brand), std::move(onSave));
    saveBn->setPos(GlobalConstant::MAIN_WIDTH - Theme::Margin - BUTTON_W, BUTTON_Y);
}

void EditorBar::setButtonsActive(bool active)
{
    // Both switch together, so a delete cannot be tapped while a save is under way, nor the
    // reverse.
    deleteBn->setActive(active);
    saveBn->setActive(active);
}
