#include "FingerFollower.h"

#include "display/Stage.h"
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
