/*
 * Judges one stroke at a time: track() notes the press and subscribes to the stage's release,
 * released() measures the stroke and classify() gives its direction. The subscription in m_release
 * is what marks a stroke as open.
 */
#include "SwipeRecognizer.h"

#include "Stage.h"
#include "time/Scheduler.h"

#include <cmath>

SwipeRecognizer::SwipeRecognizer(Lifetime context, QObject* parent) : QObject(parent), m_context(std::move(context)) {}

void SwipeRecognizer::track(QPointF stagePos)
{
    cancel();
    m_start = stagePos;
    m_startTime = Scheduler::instance()->now();
    m_release = Stage::instance()->addReleaseListener(m_context, [this](QPointF p) { released(p); });
}

void SwipeRecognizer::cancel()
{
    m_release.reset();
}

void SwipeRecognizer::released(QPointF stagePos)
{
    // Closed before onSwipe runs, so the handler may start a new stroke.
    cancel();
    const qint64 duration = Scheduler::instance()->now() - m_startTime;
    const int direction = classify(stagePos - m_start, duration, Stage::instance()->stageWidth());
    if (direction != 0 && onSwipe)
        onSwipe(direction);
}

int SwipeRecognizer::classify(QPointF travel, qint64 durationMs, double stageWidth)
{
    const double dx = std::abs(travel.x());
    const double dy = std::abs(travel.y());
    // On a 720-pixel stage, 100 across and 60 down passes the 72-pixel minimum but fails here, as
    // 100 is not above 120.
    if (dx < MIN_TRAVEL * stageWidth || dx <= DOMINANCE * dy)
        return 0;
    // A stroke within one millisecond is as fast as it gets.
    const double seconds = std::max<qint64>(durationMs, 1) / 1000.0;
    // There, 100 pixels in 200 ms is 500 per second and passes 360; in 400 ms it is 250 and fails.
    if (dx / seconds < MIN_SPEED * stageWidth)
        return 0;
    return travel.x() > 0 ? 1 : -1;
}
