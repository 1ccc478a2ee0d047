/*
 * Judges a touch in three stages: the press notes place and time, frame ticks remember whether the
 * finger strayed, and the release decides from these whether to run the callback.
 */
#include "TapTest.h"

#include "FingerFollower.h"
#include "TapShield.h"
#include "display/Stage.h"
#include "display/TouchArea.h"
#include "static/GlobalConstant.h"
#include "time/Scheduler.h"

#include <cmath>

TapTest::TapTest(TouchArea* area, std::function<void()> onTap, Rule rule)
    : QObject(area), m_area(area), m_onTap(std::move(onTap)), m_rule(rule),
      m_finger(new FingerFollower(area->lifetime(), this))
{
    // TimeOnly never looks at travel, so it needs no frame ticks.
    if (m_rule != Rule::TimeOnly)
        m_finger->onFrame = [this] { followed(); };
    m_finger->onRelease = [this](QPointF p) { released(p); };
    area->onPress = [this](QPointF local) { pressed(local); };
}

void TapTest::pressed(QPointF local)
{
    m_downStage = m_area ? m_area->mapToScreen(local) : QPointF();
    m_downTime = Scheduler::instance()->now();
    m_dragged = false;
    m_finger->start();
}

void TapTest::followed()
{
    if (!m_dragged && m_area && Stage::instance())
        m_dragged = travelledFar(Stage::instance()->pointer());
}

void TapTest::released(QPointF stagePos)
{
    if (!isTap(stagePos) || !m_onTap)
        return;
    // The callback may delete the area and with it this test, its child, so the spot is measured
    // first and only locals are read afterwards.
    const QPointer<TouchArea> area = m_area;
    const QRectF spot = TapShield::spotOf(area);
    m_onTap();
    // The tap removed the button's window: a second tap at once must not reach what lay under it.
    if (!area || area->isReleased())
        TapShield::cover(spot);
}

bool TapTest::isTap(QPointF stagePos) const
{
    if (!m_area)
        return false;
    if (m_rule == Rule::Button)
        return stayedPut(stagePos);
    if (Scheduler::instance()->now() - m_downTime >= GlobalConstant::myClickTimer)
        return false;
    return m_rule == Rule::TimeOnly || stayedPut(stagePos);
}

bool TapTest::stayedPut(QPointF stagePos) const
{
    // m_dragged catches a finger that strayed and came back, the second check one that moved after
    // the last frame.
    return !m_dragged && !travelledFar(stagePos);
}

bool TapTest::travelledFar(QPointF stagePos) const
{
    // Both ends through today's mapping: the area may have moved with the content, its scale has not.
    const QPointF moved = m_area->mapFromScreen(stagePos) - m_area->mapFromScreen(m_downStage);
    // Each axis is judged alone: with a limit of 10, a move of 9 by 9 still counts as staying.
    return std::abs(moved.x()) >= GlobalConstant::myMoveArea || std::abs(moved.y()) >= GlobalConstant::myMoveArea;
}
