#include "FingerFollower.h"

#include "display/Stage.h"
#include "static/GlobalConstant.h"
#include "time/Scheduler.h"

FingerFollower::FingerFollower(Lifetime context, QObject* parent) : QObject(parent), m_context(std::move(context)) {}

void FingerFollower::start()
{
    stop();
    if (onFrame)
        m_frames = Scheduler::instance()->addFrameListener(m_context, [this] { onFrame(); });
    m_release = Stage::instance()->addReleaseListener(m_context, [this](QPointF p) { released(p); });
}

void FingerFollower::stop()
{
    m_frames.reset();
    m_release.reset();
}

void FingerFollower::released(QPointF stagePos)
{
    stop();
    if (onRelease)
        onRelease(stagePos);
}

QPointF FingerFollower::travelIn(const Node* within, QPointF fromScreen, QPointF toScreen)
{
    // The product of the scales on the way to the stage: exact where the
    // inverse of a mapping would leave rounding at the thresholds.
    double screenScale = within ? 1.0 : GlobalConstant::myScale;
    for (const Node* n = within; n; n = n->parentNode())
        screenScale *= n->scale();
    return (toScreen - fromScreen) / screenScale;
}
