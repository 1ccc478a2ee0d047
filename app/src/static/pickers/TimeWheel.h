#pragma once

#include "display/Node.h"
#include "static/input/KineticCoast.h"
#include "time/Subscription.h"
#include "time/TweenHandle.h"

#include <functional>

class Rect;
class TouchArea;
class WheelScroll;
struct WheelInput;

// One wheel of the time picker: a strip of the values 0 .. last, one every
// ROW units, seen through a window of three rows whose middle row is the
// chosen one. The strip's y for value v is ZERO_Y - v * ROW. A press on the
// touch area makes the strip follow the finger on every frame, held inside
// its range; the release, anywhere on the stage, snaps it to the nearest
// value (halves toward the larger y, the smaller value). A flick coasts on by
// the kinetic list's rules (KineticCoast) toward a row and snaps to the
// nearest value where it ends; a press catches it. A wheel notch turns
// it by one value; a touchpad moves the strip as a finger would and it snaps
// when the touchpad stops.
class TimeWheel : public Node {
    Q_OBJECT
public:
    static constexpr double ZERO_Y = -76;
    static constexpr double ROW = 120;
    static constexpr double WIDTH = 200;
    static constexpr double HEIGHT = 3 * ROW;
    static constexpr qint64 SNAP_MS = 100;

    // `frame` is the node whose coordinates the finger is measured in (the picker).
    TimeWheel(int last, Node* frame, Node* parent = nullptr);

    // Returns the strip's y for `value`.
    [[nodiscard]] static double yOf(int value) { return ZERO_Y - value * ROW; }
    // Returns the value a strip at `y` snaps to.
    [[nodiscard]] static int valueAt(double y);

    // Tweens the strip to `value` (held to 0 .. last) and makes it the wheel's value.
    void snapTo(int value);
    [[nodiscard]] int value() const { return m_value; }
    [[nodiscard]] Node* strip() const { return m_strip; }
    [[nodiscard]] TouchArea* control() const { return m_control; }
    [[nodiscard]] bool isCoasting() const { return m_coast.isRunning(); }
    // Stops following the finger and takes no more presses.
    void stop();

private:
    void buildStrip();
    void pressed(QPointF local);
    void follow();
    void released();
    [[nodiscard]] double fingerY() const;
    [[nodiscard]] double clamped(double y) const;
    bool wheeled(const WheelInput& step);

    int m_last;
    int m_value = 0;
    Node* m_frame;
    Rect* m_window = nullptr;
    Node* m_strip = nullptr;
    TouchArea* m_control = nullptr;
    double m_downFinger = 0;
    double m_downStrip = 0;
    qint64 m_downTime = 0;
    Subscription m_frames;
    Subscription m_release;
    TweenHandle m_snap;
    KineticCoast m_coast;
    WheelScroll* m_wheel;
};
