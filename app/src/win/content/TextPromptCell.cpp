/*
 * Shows one muted line, elided to the page width less both margins and centred vertically in a row
 * of fixed height. Removal makes the row transparent and leaves its label in place.
 */
#include "TextPromptCell.h"

#include "display/Label.h"
#include "static/GlobalConstant.h"
#include "static/theme/Theme.h"

TextPromptCell::TextPromptCell(const QString& str, Node* parent) : Node(parent)
{
    txtPrompt = new Label(str, Theme::FontBody, Theme::TextMuted, this);
    txtPrompt->setElideWidth(GlobalConstant::MAIN_WIDTH - 2 * Theme::Margin);
    txtPrompt->setPos(Theme::Margin, (HEIGHT - txtPrompt->textHeight()) / 2);
}

QRectF TextPromptCell::localBounds() const
{
    return QRectF(0, 0, GlobalConstant::MAIN_WIDTH, HEIGHT);
}

void TextPromptCell::onRemoved()
{
    setAlpha(0);
}
