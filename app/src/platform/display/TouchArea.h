#pragma once

#include "Node.h"

#include <QPointF>

#include <functional>

// An invisible rectangle that receives presses. Positions are reported in the
// area's own coordinates. While inactive it lets touches through.
class TouchArea : public Node {
    Q_OBJECT
public:
    TouchArea(double w, double h, Node* parent = nullptr);

    void setSize(double w, double h);
    void setActive(bool active);
    bool isActive() const { return m_active; }

    std::function<void(QPointF)> onPress;
    std::function<void(QPointF)> onRelease;
    std::function<void()> onClick;

    QRectF localBounds() const override;

private:
    friend class TouchAreaItem;
    void handlePress(QPointF p);
    void handleRelease(QPointF p, bool inside);
    double m_w, m_h;
    bool m_active = true;
};
