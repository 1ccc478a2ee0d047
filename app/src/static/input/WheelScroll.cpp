/*
 * Turns wheel steps into content travel and uses a one-shot timer to find the end of a run.
 */
#include "WheelScroll.h"

#include "display/WheelInput.h"
#include "static/GlobalConstant.h"
#include "static/input/FingerFollower.h"
#include "time/Timer.h"

WheelScroll::WheelScroll(Lifetime context, QObject* parent)
    : QObject(parent), m_quiet(std::make_unique<Timer>(std::move(context), QUIET_MS, 1))
{
    m_quiet->onTick = [this] { settle(); };
}

WheelScroll::~WheelScroll() = default;

QPointF WheelScroll::travelIn(const Node* within, const WheelInput& step)
{
    // Touchpad pixels win when present. Notches become screen pixels first, because
    // FingerFollower::travelIn() divides by the scale again: at a myScale of 0.5, one notch is 60
    // pixels.
    const QPointF screen = step.pixels.isNull() ? step.notches * NOTCH * GlobalConstant::myScale : step.pixels;
    return FingerFollower::travelIn(within, step.position, step.position + screen);
}

void WheelScroll::stepped(const WheelInput& step)
{
    m_quiet->reset();
    if (step.phase == Qt::ScrollEnd)
        settle();
    else
        m_quiet->start();
}

void WheelScroll::cancel()
{
    m_quiet->reset();
}

void WheelScroll::settle()
{
    m_quiet->reset();
    if (onSettle)
        onSettle();
}
