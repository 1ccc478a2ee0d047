#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>

class FingerFollower;
class Node;

// Horizontal drag of a picture strip under a mask: the strip stays under the
// finger up to LIMIT design units past either end and bounces back on release. No coast,
// no callbacks; a strip not wider than its mask does not move.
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
    bool isScrollable() const;
    double range() const;

    QPointer<Node> m_content;
    QPointer<Node> m_mask;
    double m_initialX;
    QPointF m_downFinger;
    double m_downX = 0;
    FingerFollower* m_finger;
};
