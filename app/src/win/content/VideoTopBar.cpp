/*
 * Sets up a two-button SegmentedTopBar with a hairline edge. A tap looks the page up in
 * GlobalConstant::myVideoWin at that moment, so it does nothing when no VideoWin is registered
 * there.
 */
#include "VideoTopBar.h"

#include "VideoWin.h"
#include "static/GlobalConstant.h"

namespace {
void openList(int list)
{
    if (auto* video = qobject_cast<VideoWin*>(GlobalConstant::myVideoWin.data()))
        video->initVideoWin(list);
}
} // namespace

VideoTopBar::VideoTopBar(Node* parent)
    : SegmentedTopBar(parent, GlobalConstant::myVideoTopBar,
                      {.buttons = 2, .height = HEIGHT, .edge = Edge::Line, .markerWidth = 160, .lift = 4})
{
    pendingBookingBn = addButton(QStringLiteral("待处理预约"), 0, [] { openList(VideoWin::UNTREATED_LIST); });
    allBookingBn = addButton(QStringLiteral("全部坐诊"), 1, [] { openList(VideoWin::SCHEDULE_LIST); });
}
