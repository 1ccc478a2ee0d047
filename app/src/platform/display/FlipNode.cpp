/*
 * Passes a turn angle and its origin to a Qt Quick item as properties, keeping copies for the
 * getters.
 */
#include "FlipNode.h"

#include "QuickPrimitives.h"

#include <QQuickItem>

FlipNode::FlipNode(Node* parent) : Node(QuickPrimitives::flipItem(), parent) {}

void FlipNode::setFlip(double degrees)
{
    m_flip = degrees;
    item()->setProperty("flip", degrees);
}

void FlipNode::setFlipOrigin(double x, double y)
{
    m_originX = x;
    m_originY = y;
    item()->setProperty("flipOriginX", x);
    item()->setProperty("flipOriginY", y);
}
