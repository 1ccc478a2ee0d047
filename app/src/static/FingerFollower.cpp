#include "FingerFollower.h"

#include "GlobalConstant.h"
#include "display/Stage.h"
#include "time/Scheduler.h"

FingerFollower::FingerFollower(QObject* parent) : QObject(parent) {}

FingerFollower::~FingerFollower()
{
    stop();
}

void FingerFollower::start()
{
    stop();
    if (onFrame)
        m_frameListener = Scheduler::instance()->addFrameListener(this, [this] { onFrame(); });
    m_releaseListener = Stage::instance()->addReleaseListener(this, [this](QPointF p) { released(p); });
}

void FingerFollower::stop()
{
    if (m_frameListener != 0)
        Scheduler::instance()->removeFrameListener(m_frameListener);
    if (m_releaseListener != 0 && Stage::instance())
        Stage::instance()->removeListener(m_releaseListener);
    m_frameListener = 0;
    m_releaseListener = 0;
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
