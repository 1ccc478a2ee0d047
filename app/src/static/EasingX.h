#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>

#include "time/TweenHandle.h"

class FingerFollower;
class Node;
class WheelScroll;
struct WheelInput;

// Horizontal drag of a picture strip under a mask: the strip stays under the
// finger up to LIMIT design units past either end and bounces back on release. No coast,
// no callbacks; a strip not wider than its mask does not move. A horizontal
// wheel (or Shift and the wheel) and a sideways touchpad scroll it within the
// same limit; it bounces back when they stop.
//
// The controller belongs to its strip (a QObject child) and ends with it.
class EasingX : public QObject {
    Q_OBJECT
public:
    static constexpr double LIMIT = 50;
    static constexpr qint64 BOUNCE_MS = 200;

    // `initialX` is the strip's resting x (the mask's x); the strip is not moved.
    EasingX(Node* content, Node* mask, double initialX);
    ~EasingX() override;

    void Dispose();

private:
    void touchDown(QPointF stagePos);
    void followFinger();
    void released();
    bool wheeled(const WheelInput& step);
    bool isScrollable() const;
    double range() const;

    QPointer<Node> m_content;
    QPointer<Node> m_mask;
    double m_initialX;
    QPointF m_downFinger;
    double m_downX = 0;
    FingerFollower* m_finger;
    WheelScroll* m_wheel;
    TweenHandle m_bounce;
};
