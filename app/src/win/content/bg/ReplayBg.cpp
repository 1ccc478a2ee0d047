/*
 * Draws a page-coloured rectangle as high as the caller asks and turns transparent on removal.
 */
#include "ReplayBg.h"

#include "display/Rect.h"
#include "static/GlobalConstant.h"
#include "static/theme/Theme.h"

ReplayBg::ReplayBg(double listHeight, Node* parent) : Node(parent)
{
    mReplyBg = new Rect(GlobalConstant::MAIN_WIDTH, listHeight, Theme::Page, this);
}

void ReplayBg::onRemoved()
{
    setAlpha(0);
}
