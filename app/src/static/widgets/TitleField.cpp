/*
 * Lays out a title row with the caption in a fixed column on the left, the entry in the rest of
 * the width and the hint over the entry's start. The entry holds the text; text() and setText()
 * pass straight through to it.
 */
#include "TitleField.h"

#include "EntryHint.h"
#include "display/Label.h"
#include "display/Rect.h"
#include "display/TextEntry.h"
#include "static/input/EntryLimit.h"
#include "static/net/PostFieldLimits.h"
#include "static/theme/Theme.h"

#include <QQuickItem>

namespace {
constexpr double CAPTION_W = 110;
}

TitleField::TitleField(double width, const QString& hint, Node* parent) : Node(parent)
{
    auto* caption = new Label(CAPTION, Theme::FontBody, Theme::Text, this);
    caption->setPos(0, (HEIGHT - caption->textHeight()) / 2);
    // The entry gets what the caption column leaves: 590 of a width of 700.
    titleTxt = new TextEntry(TextEntry::Lines::Single, width - CAPTION_W, Theme::FontBody, this);
    EntryLimit::cap(titleTxt, PostFieldLimits::TITLE);
    titleTxt->setPos(CAPTION_W, (HEIGHT - titleTxt->height()) / 2);
    titleHint = new Label(hint, Theme::FontSmall, Theme::TextMuted, this);
    // Same x as the entry, so the hint stands where typing begins.
    titleHint->setPos(CAPTION_W, (HEIGHT - titleHint->textHeight()) / 2);
    auto* line = new Rect(width, 2, Theme::Line, this);
    // The line fills the row's last 2 units, from 110 to 112.
    line->setY(HEIGHT - 2);
    EntryHint::showWhileEmpty(titleTxt, titleHint);
}

QString TitleField::text() const
{
    return titleTxt->text();
}

void TitleField::setText(const QString& text)
{
    titleTxt->setText(text);
}
