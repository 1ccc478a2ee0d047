/*
 * Decides at release whether a touch was a tap: the press records its place and time and starts
 * the finger follower, whose release callback runs the check and then the tap callback.
 */
#include "TapTest.h"

#include "FingerFollower.h"
#include "GlobalConstant.h"
#include "display/TouchArea.h"
#include "time/Scheduler.h"

#include <cmath>

TapTest::TapTest(TouchArea* area, std::function<void()> onTap, Rule rule)
    : QObject(area), m_area(area), m_onTap(std::move(onTap)), m_rule(rule),
      m_finger(new FingerFollower(area->lifetime(), this))
{
    m_finger->onRelease = [this](QPointF p) { released(p); };
    area->onPress = [this](QPointF local) { pressed(local); };
}

void TapTest::pressed(QPointF local)
{
    m_downLocal = local;
    m_downTime = Scheduler::instance()->now();
    m_finger->start();
}

void TapTest::released(QPointF stagePos)
{
    if (isTap(stagePos) && m_onTap)
        m_onTap();
}

bool TapTest::isTap(QPointF stagePos) const
{
    // The limit itself is excluded: 249 ms can be a tap, 250 ms is not.
    if (Scheduler::instance()->now() - m_downTime >= GlobalConstant::myClickTimer)
        return false;
    if (m_rule == Rule::TimeOnly)
        return true;
    // The area may be gone by the time of release.
    if (!m_area)
        return false;
    const QPointF moved = m_area->mapFromScreen(stagePos) - m_downLocal;
    return std::abs(moved.x()) < GlobalConstant::myMoveArea && std::abs(moved.y()) < GlobalConstant::myMoveArea;
}
