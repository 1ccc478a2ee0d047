/*
 * Draws one page-coloured rectangle, its height the stage height divided by the scale, less header
 * and footer, and turns transparent on removal.
 */
#include "CommonBg.h"

#include "display/Rect.h"
#include "static/GlobalConstant.h"
#include "static/theme/Theme.h"

CommonBg::CommonBg(Node* parent) : Node(parent)
{
    new Rect(GlobalConstant::MAIN_WIDTH, pageHeight(), Theme::Page, this);
    setPos(0, 0);
}

double CommonBg::pageHeight()
{
    return GlobalConstant::myStageHeight / GlobalConstant::myScale - Theme::HeaderHeight - Theme::FooterHeight;
}

void CommonBg::onRemoved()
{
    setAlpha(0);
}
