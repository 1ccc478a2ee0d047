/*
 * Answers Qt's accessibility queries for one node by asking Accessibility and the node anew each
 * time, so the answers follow the node's present state. child, childCount and indexOfChild all use
 * the describedChildren list, which keeps their indices in step, while parent climbs the other way
 * and ends at the stage's window. A press asked for by a screen reader goes through
 * KeyboardNavigator and reaches the area as pointer events.
 */
#include "AccessibleNode.h"

#include "Accessibility.h"
#include "KeyboardNavigator.h"
#include "Stage.h"
#include "TextEntry.h"
#include "TouchArea.h"

#include <QQuickItem>
#include <QQuickWindow>

AccessibleNode::AccessibleNode(Node* node) : QAccessibleObject(node) {}

// The unchecked cast relies on interfaceFactory, which makes this interface only for objects that
// have Node among their classes. The result is null once the node is destroyed.
Node* AccessibleNode::node() const
{
    return static_cast<Node*>(object());
}

bool AccessibleNode::isValid() const
{
    // The base class tests that the object still exists, so it has to come before node() is
    // dereferenced.
    return QAccessibleObject::isValid() && !node()->isReleased();
}

QWindow* AccessibleNode::window() const
{
    return Stage::instance() ? Stage::instance()->window() : nullptr;
}

QAccessibleInterface* AccessibleNode::parent() const
{
    if (Node* up = Accessibility::describedParent(node()))
        return QAccessible::queryAccessibleInterface(up);
    // Nothing described lies between the node and the stage, so the window is the parent.
    return QAccessible::queryAccessibleInterface(window());
}

QAccessibleInterface* AccessibleNode::child(int index) const
{
    const QList<Node*> children = Accessibility::describedChildren(node());
    if (index < 0 || index >= children.size())
        return nullptr;
    return QAccessible::queryAccessibleInterface(children[index]);
}

int AccessibleNode::childCount() const
{
    return int(Accessibility::describedChildren(node()).size());
}

int AccessibleNode::indexOfChild(const QAccessibleInterface* child) const
{
    if (!child)
        return -1;
    // An interface of something other than a node casts to nullptr, which is not in the list, and
    // so gives -1.
    return int(Accessibility::describedChildren(node()).indexOf(qobject_cast<Node*>(child->object())));
}

QString AccessibleNode::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name)
        return Accessibility::nameOf(node());
    if (t == QAccessible::Value)
        if (const auto* entry = qobject_cast<const TextEntry*>(node()))
            return entry->text();
    return {};
}

QAccessible::Role AccessibleNode::role() const
{
    switch (Accessibility::roleOf(node())) {
    case Accessibility::Role::Button:
        return QAccessible::Button;
    case Accessibility::Role::Tab:
        return QAccessible::PageTab;
    case Accessibility::Role::Text:
        return QAccessible::StaticText;
    case Accessibility::Role::List:
        return QAccessible::List;
    case Accessibility::Role::Row:
        return QAccessible::ListItem;
    case Accessibility::Role::Entry:
        return QAccessible::EditableText;
    case Accessibility::Role::Picker:
        return QAccessible::SpinBox;
    case Accessibility::Role::Picture:
        return QAccessible::Graphic;
    // roleOf resolves Auto before it returns. With no default label here, compilers can warn when
    // a role is added but not mapped.
    case Accessibility::Role::Auto:
    case Accessibility::Role::Hidden:
        break;
    }
    return QAccessible::NoRole;
}

// Goes by the node's kind, not its role: a plain node given the Button role does not become
// focusable.
bool AccessibleNode::isControl() const
{
    return qobject_cast<const TouchArea*>(node()) || qobject_cast<const TextEntry*>(node());
}

QAccessible::State AccessibleNode::state() const
{
    QAccessible::State state;
    if (node()->isCulled())
        state.offscreen = true;
    if (const auto* area = qobject_cast<const TouchArea*>(node()))
        state.disabled = !area->isActive();
    if (const auto* entry = qobject_cast<const TextEntry*>(node())) {
        state.editable = true;
        state.multiLine = entry->lines() == TextEntry::Lines::Multi;
        state.focused = entry->hasFocus();
    }
    if (isControl()) {
        // Needs `disabled` from above: an inactive touch area cannot take the focus.
        state.focusable = !state.disabled;
        if (const KeyboardNavigator* keys = KeyboardNavigator::instance())
            state.focused = state.focused || keys->focusedNode() == node();
    }
    bool checked = false;
    if (Accessibility::isCheckable(node(), &checked)) {
        state.checkable = true;
        state.checked = checked;
    }
    return state;
}

QRect AccessibleNode::rect() const
{
    const QRectF local = node()->localBounds();
    const QRectF scene =
        QRectF(node()->mapToScreen(local.topLeft()), node()->mapToScreen(local.bottomRight())).normalized();
    QWindow* w = window();
    // Only the corner is shifted: with the window at (100, 50), a node at (20, 30) is reported at
    // (120, 80), its size unchanged. Without a window the scene's coordinates are returned.
    return w ? QRect(w->mapToGlobal(scene.topLeft().toPoint()), scene.size().toSize()) : scene.toRect();
}

void* AccessibleNode::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ActionInterface && qobject_cast<TouchArea*>(node()))
        return static_cast<QAccessibleActionInterface*>(this);
    return QAccessibleObject::interface_cast(type);
}

// An inactive area offers no action, though it still has the action interface.
QStringList AccessibleNode::actionNames() const
{
    const auto* area = qobject_cast<const TouchArea*>(node());
    if (!area || !area->isActive())
        return {};
    return {pressAction()};
}

void AccessibleNode::doAction(const QString& actionName)
{
    auto* area = qobject_cast<TouchArea*>(node());
    if (actionName != pressAction() || !area)
        return;
    // activate taps the area's centre, and does nothing if the area has become inactive or is
    // covered by something else.
    if (KeyboardNavigator* keys = KeyboardNavigator::instance())
        keys->activate(area);
}

// These keys have to stay among those isActivationKey accepts in KeyboardNavigator, which presses
// the focused area with them.
QStringList AccessibleNode::keyBindingsForAction(const QString& actionName) const
{
    if (actionName == pressAction())
        return {QStringLiteral("Space"), QStringLiteral("Return")};
    return {};
}
