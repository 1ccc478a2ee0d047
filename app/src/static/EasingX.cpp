/*
 * Scrolls a strip sideways between its resting x and that x less range(), by finger or wheel. A
 * touch-down stores the starting points, each frame places the strip from them, and both the
 * release and the end of wheel movement go to released(), which bounces it back into range. The
 * finger and wheel helpers are children of this controller and call back into it, so Dispose()
 * stops both.
 */
#include "EasingX.h"

#include "display/Node.h"
#include "display/Stage.h"
#include "display/WheelInput.h"
#include "static/input/FingerFollower.h"
#include "static/input/WheelScroll.h"
#include "time/Tween.h"

#include <algorithm>

EasingX::EasingX(Node* content, Node* mask, double initialX)
    : QObject(content), m_content(content), m_mask(mask), m_initialX(initialX),
      m_finger(new FingerFollower(content->lifetime(), this)), m_wheel(new WheelScroll(content->lifetime(), this))
{
    m_finger->onFrame = [this] { followFinger(); };
    m_finger->onRelease = [this](QPointF) { released(); };
    content->setMask(mask);
    content->setPressHandler([this](QPointF p) { touchDown(p); });
    m_wheel->onSettle = [this] { released(); };
    content->setWheelHandler([this](const WheelInput& step) { return wheeled(step); });
}

EasingX::~EasingX()
{
    Dispose();
}

void EasingX::Dispose()
{
    // The strip may already be gone, as when its own destruction deletes this controller.
    if (m_content) {
        m_content->setPressHandler({});
        m_content->setWheelHandler({});
    }
    m_finger->stop();
    m_wheel->cancel();
}

bool EasingX::isScrollable() const
{
    return m_content && m_mask && m_content->width() > m_mask->width();
}

double EasingX::range() const
{
    // Reads both nodes unchecked: callers first make sure that they exist.
    return m_content->width() - m_mask->width();
}

void EasingX::touchDown(QPointF stagePos)
{
    // A strip that fits never starts the follower, so no frame or release arrives for that touch.
    if (!isScrollable())
        return;
    m_wheel->cancel();
    m_downFinger = stagePos;
    m_downX = m_content->x();
    m_finger->start();
}

void EasingX::followFinger()
{
    if (!m_content || !m_mask)
        return;
    // With a resting x of 0, a range of 300 and LIMIT 50, the strip follows while x is between
    // -350 and 50. The test is on the old x, so the last move may carry it a little beyond.
    const double x = m_content->x();
    // As in the vertical case: past a limit the strip stays until release.
    if (x < m_initialX + LIMIT && x > m_initialX - range() - LIMIT)
        m_content->setX(
            m_downX +
            FingerFollower::travelIn(m_content->parentNode(), m_downFinger, Stage::instance()->pointer()).x());
}

void EasingX::released()
{
    // The sizes are checked again, since the strip may have changed or gone since the touch-down.
    if (!isScrollable())
        return;
    const double x = m_content->x();
    if (x > m_initialX)
        m_bounce = Tween::start(m_content, {{Prop::X, m_initialX}}, BOUNCE_MS, Ease::CircInOut);
    else if (x < m_initialX - range())
        m_bounce = Tween::start(m_content, {{Prop::X, m_initialX - range()}}, BOUNCE_MS, Ease::CircInOut);
}

bool EasingX::wheeled(const WheelInput& step)
{
    if (!isScrollable())
        return false;
    if (m_finger->isFollowing())
        return true;
    if (step.phase != Qt::ScrollEnd) {
        const double dx = WheelScroll::travelIn(m_content->parentNode(), step).x();
        // A vertical step belongs to the list around the strip.
        if (dx == 0)
            return false;
        // A bounce still running would overwrite the x set here.
        m_bounce.stop();
        m_content->setX(std::clamp(m_content->x() + dx, m_initialX - range() - LIMIT, m_initialX + LIMIT));
    }
    // An end step arrives here without moving the strip, so m_wheel still learns that the movement
    // is over.
    m_wheel->stepped(step);
    return true;
}
