#include "FlipNode.h"

#include "QuickPrimitives.h"

#include <QQuickItem>

FlipNode::FlipNode(Node* parent) : Node(QuickPrimitives::flipItem(), parent) {}

void FlipNode::setFlip(double degrees)
{
    m_flip = degrees;
    item()->setProperty("flip", degrees);
}

void FlipNode::setFlipOriginY(double y)
{
    m_originY = y;
    item()->setProperty("flipOriginY", y);
}
