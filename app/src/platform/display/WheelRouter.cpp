#include "WheelRouter.h"

#include "Node.h"
#include "NodeItem.h"
#include "TouchArea.h"
#include "WheelInput.h"

#include <QQuickWindow>
#include <QSet>
#include <QWheelEvent>

namespace {
// The angle of one notch of a mouse wheel, in eighths of a degree.
constexpr double NOTCH_ANGLE = 120;

bool covers(const Node* node, QPointF screen)
{
    return node->localBounds().contains(node->mapFromScreen(screen));
}

// Whether the node draws (or takes touches on) its own extent, unlike a plain
// container, which is only the sum of its children. An inactive touch area lets
// touches through and so does the wheel.
bool isSolid(const Node* node)
{
    if (qobject_cast<const NodeItem*>(node->item()))
        return false;
    const auto* area = qobject_cast<const TouchArea*>(node);
    return !area || area->isActive();
}

Node* topmostAt(Node* node, QPointF screen, bool isRoot)
{
    if (!node->isVisible() || node->isCulled() || node->isReleased())
        return nullptr;
    if (node->mask() && !covers(node->mask(), screen))
        return nullptr;
    // Masks are not drawn; what they clip is.
    QSet<const Node*> masks;
    for (const Node* child : node->children())
        if (child->mask())
            masks.insert(child->mask());
    const QList<Node*>& children = node->children();
    for (auto it = children.crbegin(); it != children.crend(); ++it)
        if (!masks.contains(*it))
            if (Node* hit = topmostAt(*it, screen, false))
                return hit;
    if (isRoot)
        return nullptr;
    // A scrolling content under its mask takes the wheel over the gaps between its rows too.
    if (((node->mask() && node->hasWheelHandler()) || isSolid(node)) && covers(node, screen))
        return node;
    return nullptr;
}
} // namespace

WheelRouter::WheelRouter(Node* root, QQuickWindow* window) : QObject(root), m_root(root), m_window(window)
{
    window->installEventFilter(this);
}

Node* WheelRouter::nodeAt(Node* root, QPointF screen)
{
    return root ? topmostAt(root, screen, true) : nullptr;
}

WheelInput WheelRouter::inputOf(const QWheelEvent& event)
{
    WheelInput input{event.position(), QPointF(event.pixelDelta()), QPointF(event.angleDelta()) / NOTCH_ANGLE,
                     event.phase()};
    // A wheel without a second axis scrolls sideways with Shift held.
    if (event.modifiers() & Qt::ShiftModifier) {
        if (input.pixels.x() == 0)
            input.pixels = QPointF(input.pixels.y(), 0);
        if (input.notches.x() == 0)
            input.notches = QPointF(input.notches.y(), 0);
    }
    return input;
}

bool WheelRouter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window || event->type() != QEvent::Wheel)
        return false;
    return deliver(*static_cast<QWheelEvent*>(event));
}

bool WheelRouter::deliver(const QWheelEvent& event)
{
    if (event.modifiers() & Qt::ControlModifier)
        return false;
    const WheelInput input = inputOf(event);
    for (Node* node = nodeAt(m_root, input.position); node; node = node->parentNode())
        if (node->takeWheel(input))
            return true;
    return false;
}
