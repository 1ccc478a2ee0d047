#pragma once

#include "Node.h"

#include <QColor>

// A filled rectangle; also the transparent hit area and mask of lists.
class Rect : public Node {
    Q_OBJECT
public:
    Rect(double w, double h, const QColor& color = Qt::transparent, Node* parent = nullptr);

    void setSize(double w, double h);
    double rectWidth() const { return m_w; }
    double rectHeight() const { return m_h; }
    void setColor(const QColor& c);
    void setRadius(double r);
    void setBorder(double width, const QColor& color);
    // Makes the rectangle take every press on it that none of the controls
    // above it takes: the background of a bar, panel, card or screen, so that
    // nothing under the window reacts to a tap between its controls.
    void swallowTouches();
    [[nodiscard]] bool swallowsTouches() const { return m_swallow != nullptr; }

    QRectF localBounds() const override;

private:
    double m_w, m_h;
    QQuickItem* m_swallow = nullptr;
};
