/*
 * Builds the home page in two stages: the constructor puts up only the background, and the first
 * setDoctorInfo() call stacks the profile block, the reminder block and its mask. Later calls only
 * refresh the profile. The blocks are held through QPointers, so the accessors and the poll
 * callback read null once a block is destroyed.
 */
#include "RemindWin.h"

#include "RemindAffairs.h"
#include "RemindTop.h"
#include "display/Rect.h"
#include "static/EasingAction.h"
#include "static/GlobalConstant.h"
#include "static/theme/Theme.h"
#include "win/ContentWin.h"
#include "win/content/bg/CommonBg.h"

RemindWin::RemindWin(ContentWin* content)
{
    GlobalConstant::myRemindWin = this;
    if (content)
        content->addChild(this);
    m_background = new CommonBg(this);
}

void RemindWin::setDoctorInfo()
{
    // Later profiles (the poll's, after a failed first load) refill the block.
    if (m_top) {
        m_top->showProfileIfThere();
        return;
    }
    m_top = new RemindTop(this);
    m_top->setRemindTopInfo();

    // Read after the block is filled; a later profile refresh returns early above and does not
    // reposition the reminders.
    const double y = m_top->height() + AFFAIRS_GAP;
    // Dividing by myScale turns stage units into layout units: a stage of 1600 at scale 2 leaves
    // 800 before header, footer and y come off.
    const double maskHeight =
        GlobalConstant::myStageHeight / GlobalConstant::myScale - Theme::HeaderHeight - Theme::FooterHeight - y;
    m_affairs = new RemindAffairs(maskHeight, this);
    m_affairs->setPos(0, y);
    // What failed to come with the page is asked for again with the reminders.
    m_affairs->onPoll = [top = m_top] {
        if (top)
            top->askForMissing();
    };
    m_mask = new Rect(GlobalConstant::MAIN_WIDTH, maskHeight, Qt::transparent, this);
    m_mask->setPos(0, y);
    m_easing = new EasingAction(m_affairs, m_mask);
}

RemindTop* RemindWin::remindTop() const
{
    return m_top;
}

RemindAffairs* RemindWin::remindAffairs() const
{
    return m_affairs;
}

void RemindWin::onRemoved()
{
    PageWin::onRemoved();
    removeChildren();
}

Rect* RemindWin::mask() const
{
    return m_mask;
}
