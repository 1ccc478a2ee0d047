/*
 * Holds two booking lists on one background and slides between them. Bar taps, swipes and
 * selectSubList() meet in initVideoWin(), which records the list in m_shown, sets the marker and
 * animates only when the list changes. The untreated list belongs on the left and the schedule on
 * the right, so the direction of the slide follows from which one is coming.
 */
#include "VideoWin.h"

#include "AllBookingDataList.h"
#include "UntreatedBookingDataList.h"
#include "VideoTopBar.h"
#include "bg/CommonBg.h"
#include "display/Rect.h"
#include "static/GlobalConstant.h"
#include "static/theme/Theme.h"
#include "time/Tween.h"
#include "win/ContentWin.h"

namespace {
// The background reaches this far up under the top bar.
constexpr double UNDER_BAR = 10;
} // namespace

VideoWin::VideoWin(ContentWin* content, int subList)
{
    GlobalConstant::myVideoWin = this;
    if (content)
        content->addChild(this);
    m_topBar = new VideoTopBar(this);

    m_background = new Node();
    // Index 0 puts the background behind the bar, which covers the overlap.
    addChildAt(m_background, 0);
    m_background->setY(VideoTopBar::HEIGHT - UNDER_BAR);
    new Rect(GlobalConstant::MAIN_WIDTH, maskHeight(), Theme::Page, m_background);

    const QPointer<VideoWin> self(this);
    // Makes a swipe callback for one list; the QPointer turns it into a no-op once the page is
    // destroyed.
    const auto show = [self](int id) {
        return [self, id] {
            if (self)
                self->initVideoWin(id);
        };
    };
    m_untreated = new UntreatedBookingDataList(maskHeight(), show(SCHEDULE_LIST), m_background);
    m_schedule = new AllBookingDataList(maskHeight(), show(UNTREATED_LIST), m_background);
    m_schedule->setX(GlobalConstant::MAIN_WIDTH);
    initVideoWin(subList);
}

double VideoWin::maskHeight()
{
    // Matches the background's y of 88 - 10 = 78: a page 1000 high leaves 922, reaching exactly to
    // its foot.
    return CommonBg::pageHeight() - VideoTopBar::HEIGHT + UNDER_BAR;
}

void VideoWin::initVideoWin(int id)
{
    if (id != UNTREATED_LIST && id != SCHEDULE_LIST)
        return;
    const int previous = m_shown;
    m_shown = id;
    const bool toUntreated = id == UNTREATED_LIST;
    // Set before the early return, so the marker is put right even when the list stays the same.
    m_topBar->setSelectBn(toUntreated ? 1 : 2);
    if (previous == id || !m_untreated || !m_schedule)
        return;
    Node* coming = toUntreated ? static_cast<Node*>(m_untreated) : m_schedule;
    Node* going = toUntreated ? static_cast<Node*>(m_schedule) : m_untreated;
    const double side = GlobalConstant::MAIN_WIDTH;
    // Moved to its own side first, so it enters from there wherever an earlier slide left it.
    coming->setX(toUntreated ? -side : side);
    slide(going, toUntreated ? side : -side, 0);
    slide(coming, 0, 1);
}

void VideoWin::selectSubList(int marker, int list)
{
    initVideoWin(list);
    // Set after the switch, so the caller's marker has the last word over the one initVideoWin()
    // chose.
    m_topBar->setSelectBn(marker);
}

UntreatedBookingDataList* VideoWin::untreatedList() const
{
    return m_untreated;
}

AllBookingDataList* VideoWin::scheduleList() const
{
    return m_schedule;
}

void VideoWin::slide(Node* list, double x, double alpha)
{
    Tween::to(list, {{Prop::X, x}, {Prop::Alpha, alpha}}, SWITCH_MS, Ease::CubicIn);
}

void VideoWin::onRemoved()
{
    PageWin::onRemoved();
    removeChildren();
}

void VideoWin::reloadLists()
{
    if (m_untreated)
        m_untreated->reload();
    if (m_schedule)
        m_schedule->reload();
}
