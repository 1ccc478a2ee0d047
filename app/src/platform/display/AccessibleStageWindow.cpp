#include "AccessibleStageWindow.h"

#include "Accessibility.h"
#include "KeyboardNavigator.h"
#include "Stage.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>

AccessibleStageWindow::AccessibleStageWindow(QQuickWindow* window) : QAccessibleObject(window) {}

QQuickWindow* AccessibleStageWindow::quickWindow() const
{
    return static_cast<QQuickWindow*>(object());
}

Stage* AccessibleStageWindow::stage() const
{
    Stage* stage = Stage::instance();
    return stage && stage->window() == quickWindow() ? stage : nullptr;
}

QWindow* AccessibleStageWindow::window() const
{
    return quickWindow();
}

QAccessibleInterface* AccessibleStageWindow::parent() const
{
    return QAccessible::queryAccessibleInterface(qApp);
}

QAccessibleInterface* AccessibleStageWindow::child(int index) const
{
    if (!stage())
        return nullptr;
    const QList<Node*> children = Accessibility::describedChildren(stage());
    if (index < 0 || index >= children.size())
        return nullptr;
    return QAccessible::queryAccessibleInterface(children[index]);
}

int AccessibleStageWindow::childCount() const
{
    return stage() ? int(Accessibility::describedChildren(stage()).size()) : 0;
}

int AccessibleStageWindow::indexOfChild(const QAccessibleInterface* child) const
{
    if (!child || !stage())
        return -1;
    return int(Accessibility::describedChildren(stage()).indexOf(qobject_cast<Node*>(child->object())));
}

QAccessibleInterface* AccessibleStageWindow::focusChild() const
{
    const KeyboardNavigator* keys = KeyboardNavigator::instance();
    Node* focused = keys && stage() ? keys->focusedNode() : nullptr;
    return focused ? QAccessible::queryAccessibleInterface(focused) : nullptr;
}

QString AccessibleStageWindow::text(QAccessible::Text t) const
{
    return t == QAccessible::Name ? quickWindow()->title() : QString();
}

QAccessible::Role AccessibleStageWindow::role() const
{
    return QAccessible::Window;
}

QAccessible::State AccessibleStageWindow::state() const
{
    QAccessible::State state;
    state.active = quickWindow()->isActive();
    state.invisible = !quickWindow()->isVisible();
    return state;
}

QRect AccessibleStageWindow::rect() const
{
    return quickWindow()->frameGeometry();
}
