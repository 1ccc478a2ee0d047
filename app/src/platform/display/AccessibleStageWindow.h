#pragma once

#include <QAccessibleObject>

class QQuickWindow;
class Stage;

// The app's window as assistive technologies see it: its children are the
// described nodes of the stage drawn in it (see Accessibility).
class AccessibleStageWindow : public QAccessibleObject {
public:
    explicit AccessibleStageWindow(QQuickWindow* window);

    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* focusChild() const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QRect rect() const override;

private:
    // The stage in this window; nullptr before it is made or after it went.
    Stage* stage() const;
    // What it holds: the described nodes, then the text fields floating above them.
    QList<QObject*> children() const;
    QQuickWindow* quickWindow() const;
};
