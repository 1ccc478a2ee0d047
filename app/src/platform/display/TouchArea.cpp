/*
 * Gives a scene node a rectangle that takes presses: its TouchAreaItem forwards mouse events here,
 * and they are passed on to whichever callbacks are set.
 */
#include "TouchArea.h"

#include "TouchAreaItem.h"

TouchArea::TouchArea(double w, double h, Node* parent) : Node(new TouchAreaItem(), parent), m_w(w), m_h(h)
{
    static_cast<TouchAreaItem*>(item())->attach(this);
    item()->setSize(QSizeF(w, h));
}

void TouchArea::setSize(double w, double h)
{
    m_w = w;
    m_h = h;
    item()->setSize(QSizeF(w, h));
    notifyBoundsChanged();
}

void TouchArea::setActive(bool active)
{
    m_active = active;
    item()->setAcceptedMouseButtons(active ? Qt::LeftButton : Qt::NoButton);
}

void TouchArea::handlePress(QPointF p)
{
    if (onPress)
        onPress(p);
}

void TouchArea::handleRelease(QPointF p, bool inside)
{
    if (onRelease)
        onRelease(p);
    // m_active is read after onRelease has run, so a callback that deactivates the area also
    // suppresses the click.
    if (inside && m_active && onClick)
        onClick();
}

QRectF TouchArea::localBounds() const
{
    return QRectF(0, 0, m_w, m_h);
}
