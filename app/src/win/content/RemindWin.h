#pragma once

#include "PageWin.h"

#include <QPointer>

class CommonBg;
class ContentWin;
class EasingAction;
class Rect;
class RemindAffairs;
class RemindTop;

// The home tab (page 2): the doctor's profile block and, below it, the
// reminder block scrolling under its mask. Built once the profile has arrived.
class RemindWin : public PageWin {
    Q_OBJECT
public:
    static constexpr double AFFAIRS_GAP = 9;

    // Registers itself in GlobalConstant::myRemindWin and goes into `content`
    // with the page background; the rest waits for setDoctorInfo().
    explicit RemindWin(ContentWin* content);

    // The first call (once the profile was asked for) builds the profile
    // block and the reminder block, which starts the poll; later calls show
    // the newest profile in the block.
    void setDoctorInfo() override;

    // The blocks, or nullptr before the profile has arrived.
    RemindTop* remindTop() const;
    RemindAffairs* remindAffairs() const;
    // What of the cards shows (they scroll under it).
    [[nodiscard]] Rect* mask() const;

protected:
    void onRemoved() override;

private:
    CommonBg* m_background = nullptr;
    QPointer<RemindTop> m_top;
    QPointer<RemindAffairs> m_affairs;
    QPointer<Rect> m_mask;
    QPointer<EasingAction> m_easing;
};
