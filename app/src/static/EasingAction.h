#pragma once

#include "static/input/KineticCoast.h"
#include "time/TweenHandle.h"

#include <QObject>
#include <QPointF>
#include <QPointer>

#include <functional>
#include <memory>

class FingerFollower;
class Node;
class SwipeRecognizer;
class WheelScroll;
struct WheelInput;

// Vertical drag scrolling of a content node under a mask. The content stays
// under the finger on every screen (the finger's pixels are converted to the
// content's units), may be dragged up to the overscroll limit past either end
// and bounces back on release; a quick flick inside the range coasts on. All
// distances are design units, the figures of a screen 720 pixels wide. The
// options add paging at the ends and horizontal swipes (see Options). The
// wheel and touchpad scroll it too, within the same limits, and a content
// they leave past an end bounces back when they stop; they never page (an
// overshooting wheel would load or reload what nobody asked for).
//
// The controller belongs to its content node (a QObject child) and ends with
// it; Dispose() stops it earlier and leaves content and mask to their owner.
class EasingAction : public QObject {
    Q_OBJECT
public:
    using Callback = std::function<void()>;

    // What a list adds to plain dragging; the defaults are a vertical drag
    // that may overscroll, without paging or swipes.
    struct Options {
        // A release past the overscroll limit at the top calls onPullPastTop,
        // one past the bottom calls onPullPastBottom (loading another page).
        // With onPullPastTop a content that fits its mask may be pulled down too.
        bool loadPastEnds = false;
        Callback onPullPastTop;
        Callback onPullPastBottom;
        // A horizontal swipe calls onSwipeRight (the finger moving right) or
        // onSwipeLeft (moving left); the stroke still scrolls vertically as a drag.
        bool recognizeSwipes = false;
        Callback onSwipeRight;
        Callback onSwipeLeft;
        // The content may be dragged past either end up to the overscroll
        // limit; without it the drag stops at the ends.
        bool dragPastEnds = true;
    };

    // A flick's coast (KineticCoast, whose rules the time wheels share).
    static constexpr double LIMIT_MOVE = KineticCoast::STOP_DISTANCE;
    static constexpr double LIMIT_MOVE2 = KineticCoast::FLICK_TRAVEL;
    static constexpr qint64 MOVE_TIMER_ROLL_MIN = KineticCoast::ROLL_MIN_MS;
    static constexpr qint64 MOVE_TIMER_ROLL_MAX = KineticCoast::ROLL_MAX_MS;
    static constexpr qint64 MOVE_TIMER_INTERVAL = KineticCoast::TICK_MS;
    static constexpr int MOVE_TIMER_TICKS = KineticCoast::TICKS;
    static constexpr double SPEED_FACTOR = KineticCoast::SPEED_FACTOR;
    static constexpr double DISTANCE_FACTOR = KineticCoast::DISTANCE_FACTOR;
    static constexpr double SPEED_GROWTH = KineticCoast::SPEED_GROWTH;
    static constexpr qint64 BOUNCE_MS = 200;

    // Moves the content to the mask's position and masks it with `mask`.
    EasingAction(Node* content, Node* mask, Options options);
    // Plain dragging: the default options.
    EasingAction(Node* content, Node* mask);
    ~EasingAction() override;

    // Stops listening for touch-down, swipes, frame ticks and coast ticks.
    void Dispose();
    // Stops the bounce back to the range under way, where it is; does nothing when none runs.
    void stopBounce();
    // Moves the content back to its end at once when a shorter content (after a reload)
    // left it scrolled past it, to the top when it is shorter than the mask. Does nothing
    // while a finger holds the content or when it is within its range.
    void keepInRange();
    // Moves the content to its top at once, ending a coast or bounce; does nothing while a
    // finger holds the content.
    void scrollToTop();

private:
    void touchDown(QPointF stagePos);
    void followFinger();
    void mContentMoveComplete(QPointF stagePos);
    void bounceTo(double y);
    // Puts the content at `y` at once, ending a coast or bounce; not under a finger.
    void jumpTo(double y);
    void swiped(int direction);
    double range() const;
    [[nodiscard]] bool pullsPastTop() const;
    static double overscrollLimit();
    // The finger's vertical travel since touch-down, in the content's units.
    double fingerTravelY(QPointF stagePos) const;
    double startY() const { return m_initial.y(); }
    bool wheeled(const WheelInput& step);
    void wheelSettled();

    QPointer<Node> m_content;
    QPointer<Node> m_mask;
    QPointF m_initial;
    Options m_options;
    double m_limit; // a sixth of the screen height at construction

    QPointF m_downFinger;
    double m_downY = 0;
    qint64 m_downTime = 0;

    // Owned; they stop when the content is released or the controller is deleted.
    KineticCoast m_coast;
    const std::unique_ptr<FingerFollower> m_finger;
    std::unique_ptr<SwipeRecognizer> m_swipe; // owned; only when recognizing swipes
    const std::unique_ptr<WheelScroll> m_wheel;
    TweenHandle m_bounce;
};
