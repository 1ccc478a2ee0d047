/*
 * Draws a window's caption as a rounded band that keeps touches to itself.
 */
#include "CaptionBand.h"

#include "display/Label.h"
#include "static/theme/Theme.h"

CaptionBand::CaptionBand(const QString& text, double width, Node* parent) : Rect(width, HEIGHT, Theme::Brand, parent)
{
    setRadius(Theme::Radius);
    swallowTouches();
    caption = new Label(text, Theme::FontTitle, Theme::TextOnBrand, this);
    // Bold changes the text's width, so it is set before the label is measured.
    caption->setBold(true);
    caption->setPos((width - caption->textWidth()) / 2, (HEIGHT - caption->textHeight()) / 2);
}

void CaptionBand::placeAbove(double cardTop)
{
    // A card at 300 puts the band at 300 - 10 - 80 = 210, its bottom at 290.
    setY(cardTop - GAP - HEIGHT);
}
