#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>

#include <functional>
#include <memory>

class FingerFollower;
class Node;
class SwipeRecognizer;
class Timer;

// Vertical drag scrolling of a content node under a mask. The content stays
// under the finger on every screen (the finger's pixels are converted to the
// content's units), may be dragged up to the overscroll limit past either end
// and bounces back on release; a quick flick inside the range coasts on. All
// distances are design units, the figures of a screen 720 pixels wide. With auto-load, a drag past the limit at
// the top or bottom calls the top or bottom callback (paging). With the
// horizontal flag, a horizontal swipe calls left (finger moving right) or
// right (finger moving left); the swipe still scrolls vertically as a drag.
//
// The controller belongs to its content node (a QObject child) and ends with
// it; Dispose() stops it earlier and leaves content and mask to their owner.
class EasingAction : public QObject {
    Q_OBJECT
public:
    using Callback = std::function<void()>;

    static constexpr double LIMIT_MOVE = 10;           // coasting stops this close to the target
    static constexpr double LIMIT_MOVE2 = 100;         // a flick moves the finger further
    static constexpr qint64 MOVE_TIMER_ROLL_MIN = 100; // a flick lasts longer (ms)
    static constexpr qint64 MOVE_TIMER_ROLL_MAX = 600; // and shorter
    static constexpr qint64 MOVE_TIMER_INTERVAL = 25;
    static constexpr int MOVE_TIMER_TICKS = 80;
    static constexpr double SPEED_FACTOR = 20;
    static constexpr double DISTANCE_FACTOR = 50;
    static constexpr double SPEED_GROWTH = 1.2;
    static constexpr qint64 BOUNCE_MS = 200;

    // Moves the content to the mask's position and masks it with `mask`.
    EasingAction(Node* content, Node* mask, bool autoLoad = false, bool horizontal = false, Callback top = {},
                 Callback left = {}, Callback bottom = {}, Callback right = {}, bool isRoll = true);
    ~EasingAction() override;

    // Stops listening for touch-down, swipes, frame ticks and coast ticks.
    void Dispose();

private:
    void touchDown(QPointF stagePos);
    void followFinger();
    void mContentMoveComplete(QPointF stagePos);
    bool isFlick(qint64 dt, QPointF stagePos) const;
    void startCoast(double ds, qint64 dt, double range);
    void coastTick();
    void bounceTo(double y);
    void swiped(int direction);
    double range() const;
    static double overscrollLimit();
    // The finger's vertical travel since touch-down, in the content's units.
    double fingerTravelY(QPointF stagePos) const;
    double startY() const { return m_initial.y(); }

    QPointer<Node> m_content;
    QPointer<Node> m_mask;
    QPointF m_initial;
    bool m_autoLoad;
    Callback m_top, m_left, m_bottom, m_right;
    bool m_isRoll;
    double m_limit; // a sixth of the screen height at construction

    QPointF m_downFinger;
    double m_downY = 0;
    qint64 m_downTime = 0;

    double m_speed = 0;
    double m_target = 0;
    // Owned; they stop when the content is released or the controller is deleted.
    const std::unique_ptr<Timer> m_moveTimer;
    const std::unique_ptr<FingerFollower> m_finger;
    std::unique_ptr<SwipeRecognizer> m_swipe; // owned; only with the horizontal flag
};
