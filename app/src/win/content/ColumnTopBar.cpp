/*
 * Builds the three buttons that switch the column's lists and clears them again on removal. A
 * press goes through the static ColumnWin::showList, so the callbacks capture nothing and have no
 * effect while no column is registered.
 */
#include "ColumnTopBar.h"

#include "ColumnWin.h"
#include "static/GlobalConstant.h"

ColumnTopBar::ColumnTopBar(Node* column)
    : SegmentedTopBar(column, GlobalConstant::myColumnTopBar,
                      {.buttons = 3, .height = HEIGHT, .edge = Edge::Line, .markerWidth = 120, .lift = 4})
{
    // Each button's index is its list id, so its marker is the list's marker.
    static_assert(ColumnWin::BLOG_MARKER == ColumnWin::BLOG_LIST + 1 &&
                  ColumnWin::SOUND_MARKER == ColumnWin::SOUND_LIST + 1 &&
                  ColumnWin::VIDEO_MARKER == ColumnWin::VIDEO_LIST + 1);
    blogBn =
        addButton(QStringLiteral("医生博客"), ColumnWin::BLOG_LIST, [] { ColumnWin::showList(ColumnWin::BLOG_LIST); });
    soundBn = addButton(QStringLiteral("健康一分钟"), ColumnWin::SOUND_LIST,
                        [] { ColumnWin::showList(ColumnWin::SOUND_LIST); });
    videoBn = addButton(QStringLiteral("专家讲坛"), ColumnWin::VIDEO_LIST,
                        [] { ColumnWin::showList(ColumnWin::VIDEO_LIST); });
}

// The base class cleans up first, while the buttons are still children; only then is the bar
// hidden and emptied.
void ColumnTopBar::onRemoved()
{
    SegmentedTopBar::onRemoved();
    setAlpha(0);
    removeChildren();
}
