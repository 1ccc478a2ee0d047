#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>

#include <functional>

class Node;
class QTouchEvent;
class QWheelEvent;

// Recognizes a two-finger pinch over a node. A pinch begins when a second
// finger comes down and the midpoint of the two lies inside the node (by its
// bounds; the node is meant to be the topmost thing there, like a picture
// viewer). Each change of the fingers' distance is reported as a factor
// relative to the previous report, with the midpoint in screen pixels; lifting
// either finger ends the pinch. On the desktop, Ctrl+wheel over the node
// stands in: each notch (120 units of wheel angle) is one pinch by WHEEL_STEP,
// in or out.
class PinchRecognizer : public QObject {
    Q_OBJECT
public:
    static constexpr double WHEEL_STEP = 1.1;

    explicit PinchRecognizer(Node* target);
    ~PinchRecognizer() override;

    std::function<void(double factor, QPointF centre)> onPinch;
    std::function<void()> onPinchEnd;

    bool isPinching() const { return m_pinching; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void touched(const QTouchEvent* event);
    bool wheeled(const QWheelEvent* event);
    bool isOverTarget(QPointF stagePos) const;
    void end();

    QPointer<Node> m_target;
    QPointer<QObject> m_window;
    bool m_pinching = false;
    double m_lastDistance = 0;
};
