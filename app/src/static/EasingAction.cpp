/*
 * Scrolls a content node vertically by finger, coast and wheel between startY() - range() and
 * startY(). A touch-down records where finger and content were, each frame places the content from
 * that record, and the release decides between bounce, paging and coast. Wheel steps move the
 * content directly and are settled when they stop. Finger, wheel, coast and bounce all write the
 * same y, so a new mover has to end the others or give way to them.
 */
#include "EasingAction.h"

#include "GlobalConstant.h"
#include "display/Node.h"
#include "display/Stage.h"
#include "display/SwipeRecognizer.h"
#include "display/WheelInput.h"
#include "static/input/FingerFollower.h"
#include "static/input/WheelScroll.h"
#include "time/Scheduler.h"
#include "time/Tween.h"

#include <algorithm>
#include <cmath>

EasingAction::EasingAction(Node* content, Node* mask, Options options)
    : QObject(content), m_content(content), m_mask(mask), m_initial(mask->x(), mask->y()),
      m_options(std::move(options)), m_limit(overscrollLimit()), m_coast(content->lifetime()),
      m_finger(std::make_unique<FingerFollower>(content->lifetime())),
      m_wheel(std::make_unique<WheelScroll>(content->lifetime()))
{
    m_finger->onFrame = [this] { followFinger(); };
    m_finger->onRelease = [this](QPointF p) { mContentMoveComplete(p); };
    if (m_options.recognizeSwipes) {
        m_swipe = std::make_unique<SwipeRecognizer>(content->lifetime());
        m_swipe->onSwipe = [this](int direction) { swiped(direction); };
    }
    content->setPos(m_initial.x(), m_initial.y());
    content->setMask(mask);
    content->setPressHandler([this](QPointF p) { touchDown(p); });
    m_wheel->onSettle = [this] { wheelSettled(); };
    content->setWheelHandler([this](const WheelInput& step) { return wheeled(step); });
}

EasingAction::EasingAction(Node* content, Node* mask) : EasingAction(content, mask, Options{}) {}

EasingAction::~EasingAction()
{
    Dispose();
}

void EasingAction::Dispose()
{
    // When the content node itself is being destroyed, its QPointer is already null by the time it
    // deletes this child, so the handlers are only cleared on a living node.
    if (m_content) {
        m_content->setPressHandler({});
        m_content->setWheelHandler({});
    }
    m_finger->stop();
    m_wheel->cancel();
    m_coast.stop();
    if (m_swipe)
        m_swipe->cancel();
}

double EasingAction::overscrollLimit()
{
    // A sixth of the screen's height, in design units: the same share of the screen on every phone.
    return std::floor(GlobalConstant::myStageHeight / GlobalConstant::myScale / 6.0);
}

double EasingAction::fingerTravelY(QPointF stagePos) const
{
    return FingerFollower::travelIn(m_content->parentNode(), m_downFinger, stagePos).y();
}

bool EasingAction::pullsPastTop() const
{
    return m_options.loadPastEnds && m_options.onPullPastTop;
}

double EasingAction::range() const
{
    if (!m_content || !m_mask)
        return 0;
    // A content of 1500 under a mask of 1000 gives 500. Zero or less means that the content fits;
    // a fraction is rounded up so the last part of a unit can still be reached.
    return std::ceil(m_content->height() - m_mask->height());
}

void EasingAction::touchDown(QPointF stagePos)
{
    // Either of these could otherwise move the content while the finger holds it.
    m_coast.stop();
    m_wheel->cancel();
    m_downFinger = stagePos;
    // Later positions are computed from this start and not from the previous frame, so rounding
    // does not add up over a long drag.
    m_downY = m_content->y();
    m_downTime = Scheduler::instance()->now();
    m_finger->start();
    if (m_swipe)
        m_swipe->track(stagePos);
}

void EasingAction::followFinger()
{
    if (!m_content)
        return;
    const double r = range();
    const double y = m_content->y();
    const bool fits = r <= 0;
    if (fits && !pullsPastTop())
        return;
    // A negative range would turn the bounds of the clamp below around, which std::clamp does not
    // allow.
    const double span = std::max(0.0, r);
    // The test is on the position before the move: once a tick has carried the
    // content past the limit it stays there until release.
    if (y < startY() - span - m_limit || y > startY() + m_limit)
        return;
    // With startY 100, range 500 and limit 213, the content follows while its y is from -613 to
    // 313.
    double next = m_downY + fingerTravelY(Stage::instance()->pointer());
    if (!m_options.dragPastEnds)
        next = std::clamp(next, startY() - span, startY());
    // A content that fits its mask only moves down, as a pull.
    if (fits)
        next = std::max(next, startY());
    m_content->setY(next);
}

void EasingAction::mContentMoveComplete(QPointF stagePos)
{
    // Safe to ask before the null check, since range() answers 0 for a missing node.
    const double r = range();
    if (!m_content)
        return;
    const double y = m_content->y();
    if (r <= 0) {
        // Fits its mask (or was shortened under the finger by a reload): back to the top.
        if (y != startY())
            bounceTo(startY());
        if (y > startY() + m_limit && pullsPastTop())
            m_options.onPullPastTop();
        return;
    }
    const qint64 dt = Scheduler::instance()->now() - m_downTime;
    const double ds = m_downY - y;
    const double endY = startY() - r;
    if (y > startY()) {
        // The bounce starts before the pull callback, so a callback that calls stopBounce() can
        // hold the content where it is. At the bottom the order is reversed and the bounce starts
        // after the callback.
        bounceTo(startY());
        if (y > startY() + m_limit && pullsPastTop())
            m_options.onPullPastTop();
    } else if (y < endY) {
        // With startY 100, range 500 and limit 213, endY is -400: a release at -620 loads another
        // page and bounces, one at -500 only bounces.
        if (m_options.loadPastEnds && y < endY - m_limit && m_options.onPullPastBottom)
            m_options.onPullPastBottom();
        bounceTo(endY);
    } else if (KineticCoast::isFlick(dt, fingerTravelY(stagePos))) {
        // The content's own travel sets the coast, while the flick test uses the finger's. The
        // sign is turned back because ds is positive when the content moved up.
        m_coast.start(m_content, -ds, dt, {startY() - r, startY()});
    }
}

bool EasingAction::wheeled(const WheelInput& step)
{
    if (!m_content)
        return false;
    // A finger holds the content: the step is spent on it, as on the list it holds.
    if (m_finger->isFollowing())
        return true;
    // An end step skips the movement and is only passed on to m_wheel, even when the content fits
    // its mask.
    const double r = range();
    if (step.phase != Qt::ScrollEnd) {
        const double dy = WheelScroll::travelIn(m_content->parentNode(), step).y();
        // Nothing to scroll (or a sideways step): an outer scroller may take it.
        if (r <= 0 || dy == 0)
            return false;
        const double overscroll = m_options.dragPastEnds ? m_limit : 0;
        m_coast.stop();
        m_bounce.stop();
        // Clamped on each step, so one large wheel step cannot pass the limit; with dragPastEnds
        // off the overscroll is 0 and the wheel stops at the ends.
        m_content->setY(std::clamp(m_content->y() + dy, startY() - r - overscroll, startY() + overscroll));
    }
    m_wheel->stepped(step);
    return true;
}

void EasingAction::wheelSettled()
{
    if (!m_content)
        return;
    // For a content that fits, end equals startY(), so any offset leads back to the top.
    const double end = startY() - std::max(0.0, range());
    const double y = m_content->y();
    if (y > startY())
        bounceTo(startY());
    else if (y < end)
        bounceTo(end);
}

void EasingAction::bounceTo(double y)
{
    // The handle is kept so that a wheel step or a jump can end the bounce before it writes y
    // again.
    m_bounce = Tween::start(m_content, {{Prop::Y, y}}, BOUNCE_MS, Ease::CircInOut);
}

void EasingAction::stopBounce()
{
    m_bounce.stop();
}

void EasingAction::scrollToTop()
{
    jumpTo(startY());
}

void EasingAction::keepInRange()
{
    // If startY is 0 and a reload shrinks the range from 500 to 200, a content at -450 jumps to
    // -200. A content below its top is left alone, since that is a pull or its bounce.
    const double end = startY() - std::max(0.0, range());
    if (m_content && m_content->y() < end)
        jumpTo(end);
}

void EasingAction::jumpTo(double y)
{
    // Under a finger a jump would be lost at the next frame, which places the content from the
    // touch-down record.
    if (!m_content || m_finger->isFollowing())
        return;
    m_coast.stop();
    m_bounce.stop();
    m_content->setY(y);
}

void EasingAction::swiped(int direction)
{
    const Callback& callback = direction > 0 ? m_options.onSwipeRight : m_options.onSwipeLeft;
    if (callback)
        callback();
}
