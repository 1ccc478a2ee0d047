/*
 * Draws a date heading as a page-coloured strip with an accent mark and a bold date, its height
 * following the text scale.
 */
#include "DateBar.h"

#include "display/Label.h"
#include "display/Rect.h"
#include "display/TextScale.h"
#include "static/GlobalConstant.h"
#include "static/theme/Theme.h"

DateBar::DateBar(const QString& date, Node* parent) : Node(parent)
{
    const double height = scaledHeight();
    new Rect(GlobalConstant::MAIN_WIDTH, height, Theme::Page, this);
    auto* accent = new Rect(6, 26, Theme::Brand, this);
    accent->setPos(Theme::Margin, (height - 26) / 2);
    dateTxt = new Label(shownDate(date), Theme::FontSmall, Theme::TextMuted, this);
    dateTxt->setBold(true);
    // Based on the design height rather than the grown one, because the bar's extra height is
    // exactly what its single line gains.
    dateTxt->setPos(Theme::Margin + 18, (HEIGHT - Theme::FontSmall * 1.4) / 2);
}

double DateBar::scaledHeight()
{
    return HEIGHT + TextScale::lineGrowth(Theme::FontSmall);
}

QString DateBar::shownDate(const QString& date)
{
    return QString(date).replace(QLatin1Char('-'), QLatin1Char('.'));
}
