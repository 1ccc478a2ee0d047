#pragma once

#include "time/Lifetime.h"
#include "time/Subscription.h"

#include <QObject>
#include <QPointF>

#include <functional>

// Recognizes a horizontal swipe in the stroke that follows a press. The owner
// hands over the press it received itself, so a swipe only counts on the node
// that was really touched; the release comes from the Stage and time from the
// Scheduler. At release the stroke from press to release is a swipe when
//   - its horizontal travel is at least MIN_TRAVEL of the stage width,
//   - the horizontal travel is more than DOMINANCE times the vertical travel,
//   - it was fast: horizontal travel per second of at least MIN_SPEED stage widths.
// Measuring against the stage width keeps the feel the same on every screen:
// on a 720-pixel screen that is 72 pixels at 360 pixels per second or more.
// A stroke that pauses before it swipes counts by its mean speed.
class SwipeRecognizer : public QObject {
    Q_OBJECT
public:
    static constexpr double MIN_TRAVEL = 0.1;
    static constexpr double DOMINANCE = 2.0;
    static constexpr double MIN_SPEED = 0.5;

    // Listens only while `context` (the owner's lifetime) lives.
    explicit SwipeRecognizer(Lifetime context, QObject* parent = nullptr);

    // +1 when the finger moved toward increasing x (right), -1 toward the left.
    std::function<void(int direction)> onSwipe;

    // Starts a stroke at a press in screen pixels; a stroke still open is dropped.
    void track(QPointF stagePos);
    void cancel();
    [[nodiscard]] bool isTracking() const { return m_release.isActive(); }

private:
    void released(QPointF stagePos);
    // The direction of a finished stroke, or 0 when it is no swipe.
    [[nodiscard]] static int classify(QPointF travel, qint64 durationMs, double stageWidth);

    QPointF m_start;
    qint64 m_startTime = 0;
    Lifetime m_context;
    Subscription m_release;
};
