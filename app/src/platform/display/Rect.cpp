#include "Rect.h"

#include "QuickPrimitives.h"
#include "SwallowItem.h"

#include <QQuickItem>

Rect::Rect(double w, double h, const QColor& color, Node* parent)
    : Node(QuickPrimitives::rectangle(), parent), m_w(w), m_h(h)
{
    item()->setSize(QSizeF(w, h));
    setColor(color);
}

void Rect::setSize(double w, double h)
{
    m_w = w;
    m_h = h;
    item()->setSize(QSizeF(w, h));
    if (m_swallow)
        m_swallow->setSize(QSizeF(w, h));
    notifyBoundsChanged();
}

void Rect::setColor(const QColor& c)
{
    item()->setProperty("color", c);
}

void Rect::setRadius(double r)
{
    item()->setProperty("radius", r);
}

void Rect::setBorder(double width, const QColor& color)
{
    // The border is an object of its own, whose width and color are set separately.
    QObject* border = item()->property("border").value<QObject*>();
    if (!border)
        return;
    border->setProperty("width", width);
    border->setProperty("color", color);
}

void Rect::swallowTouches()
{
    if (m_swallow)
        return;
    // A Qt Quick child of the rectangle's own item, not a node: it is no child
    // the tree counts, and stays under every node added to the rectangle.
    m_swallow = new SwallowItem();
    m_swallow->setParent(item());
    m_swallow->setSize(QSizeF(m_w, m_h));
    const QList<QQuickItem*> above = item()->childItems();
    m_swallow->setParentItem(item());
    if (!above.isEmpty())
        m_swallow->stackBefore(above.first());
}

QRectF Rect::localBounds() const
{
    // Children can widen the bounds: a 100 by 50 rectangle with a child reaching x = 120 is 120
    // wide.
    QRectF own(0, 0, m_w, m_h);
    const QRectF kids = Node::localBounds();
    return kids.isNull() ? own : own.united(kids);
}
