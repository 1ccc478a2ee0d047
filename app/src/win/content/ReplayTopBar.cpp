/*
 * Sets up a two-button SegmentedTopBar whose taps go through the static ReplyWin::showList(), so
 * the buttons hold no pointer to the page. Once removed, the bar also turns fully transparent.
 */
#include "ReplayTopBar.h"

#include "ReplyWin.h"
#include "static/GlobalConstant.h"

ReplayTopBar::ReplayTopBar(Node* parent)
    : SegmentedTopBar(parent, GlobalConstant::myReplyTopBar,
                      {.buttons = 2, .height = HEIGHT, .edge = Edge::Shadow, .markerWidth = 160, .lift = 0})
{
    perAdvisory = addButton(QStringLiteral("患者咨询"), 0, [] { ReplyWin::showList(ReplyWin::PATIENT_LIST); });
    qSquare = addButton(QStringLiteral("问题广场"), 1, [] { ReplyWin::showList(ReplyWin::TAB_LIST); });
}

void ReplayTopBar::onRemoved()
{
    SegmentedTopBar::onRemoved();
    setAlpha(0);
}
