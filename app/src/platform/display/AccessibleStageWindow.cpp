/*
 * Presents a Qt Quick window as the top of the described tree, right under the application's own
 * interface. Its children are put together on each query, the stage's described nodes first and
 * the floating text fields after them, and child, childCount and indexOfChild share that list so
 * that their indices agree. A window without the stage has no children but still reports its
 * title, state and frame.
 */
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

// The factory gives this interface to other Qt Quick windows too, so the stage counts only for the
// window it is drawn in.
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

namespace {

// The fields that float above the scene (native text fields): Qt Quick
// describes them itself once their items say they are accessible.
void collectFloatingFields(QQuickItem* item, QList<QObject*>* fields)
{
    // Ends the walk for the whole subtree: fields in a hidden overlay are not listed.
    if (!item->isVisible())
        return;
    // Tested by class name because the text input's class is private to Qt Quick.
    if (item->inherits("QQuickTextInput") && QAccessible::queryAccessibleInterface(item))
        fields->append(item);
    for (QQuickItem* child : item->childItems())
        collectFloatingFields(child, fields);
}

} // namespace

QList<QObject*> AccessibleStageWindow::children() const
{
    QList<QObject*> children;
    if (!stage())
        return children;
    // The nodes lie under the stage without being the window's own QObject children, hence the
    // list built by hand.
    for (Node* node : Accessibility::describedChildren(stage()))
        children.append(node);
    // Overlays stack above the scene's own items, which all lie at z 0.
    for (QQuickItem* item : quickWindow()->contentItem()->childItems())
        if (item->z() > 0)
            collectFloatingFields(item, &children);
    return children;
}

QAccessibleInterface* AccessibleStageWindow::child(int index) const
{
    const QList<QObject*> all = children();
    if (index < 0 || index >= all.size())
        return nullptr;
    return QAccessible::queryAccessibleInterface(all[index]);
}

int AccessibleStageWindow::childCount() const
{
    return int(children().size());
}

int AccessibleStageWindow::indexOfChild(const QAccessibleInterface* child) const
{
    return child ? int(children().indexOf(child->object())) : -1;
}

// Gives nullptr while a text field has the keys, since focusedNode knows touch areas only; a text
// entry reports the focus in its own state.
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
    // In desktop coordinates, including the title bar and borders the window system adds.
    return quickWindow()->frameGeometry();
}
