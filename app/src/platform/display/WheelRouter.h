#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>

class Node;
class QQuickWindow;
class QWheelEvent;
struct WheelInput;

// Hands the window's wheel and touchpad steps to the display tree: the
// topmost node drawn under the pointer is found (the way a touch lands), and
// the step goes to the innermost node around it with a wheel handler that
// takes it. A layer on top covers what lies under it, so a wheel over a
// dialog never reaches the list behind it. Ctrl+wheel is left alone: it is a
// pinch (PinchRecognizer).
class WheelRouter : public QObject {
    Q_OBJECT
public:
    // Watches `root`'s window; belongs to `root`.
    explicit WheelRouter(Node* root, QQuickWindow* window);

    // The topmost node drawn at `screen` within `root`'s subtree, or null.
    [[nodiscard]] static Node* nodeAt(Node* root, QPointF screen);
    [[nodiscard]] static WheelInput inputOf(const QWheelEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool deliver(const QWheelEvent& event);

    QPointer<Node> m_root;
    QQuickWindow* m_window;
};
