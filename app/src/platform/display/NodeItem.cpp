/*
 * Reports a press to the node's handler by its scene position, whether it lands on the item itself
 * or on a descendant. Hit testing follows the node's own bounds, and each use of the node first
 * checks that it still exists.
 */
#include "NodeItem.h"

#include "Node.h"

#include <QMouseEvent>

NodeItem::NodeItem(Node* node) : m_node(node) {}

bool NodeItem::contains(const QPointF& point) const
{
    return m_node && m_node->hasPressHandler() && m_node->localBounds().contains(point);
}

void NodeItem::setPressable(bool on)
{
    setAcceptedMouseButtons(on ? Qt::LeftButton : Qt::NoButton);
    setFiltersChildMouseEvents(on);
}

void NodeItem::mousePressEvent(QMouseEvent* event)
{
    if (m_node && m_node->hasPressHandler()) {
        m_node->m_pressHandler(event->scenePosition());
        event->accept();
        return;
    }
    event->ignore();
}

bool NodeItem::childMouseEventFilter(QQuickItem*, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && m_node && m_node->hasPressHandler())
        m_node->m_pressHandler(static_cast<QMouseEvent*>(event)->scenePosition());
    // Not consumed, so the descendant still gets its press.
    return false;
}
