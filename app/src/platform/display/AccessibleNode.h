#pragma once

#include <QAccessibleObject>

class Node;

// A described node as assistive technologies see it (see Accessibility):
// its role, name, state and place on the screen, and a press for controls.
class AccessibleNode : public QAccessibleObject, public QAccessibleActionInterface {
public:
    explicit AccessibleNode(Node* node);

    bool isValid() const override;
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QRect rect() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    Node* node() const;
    bool isControl() const;
};
