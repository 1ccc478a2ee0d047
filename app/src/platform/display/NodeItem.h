#pragma once

#include <QPointer>
#include <QQuickItem>

class Node;

// The Qt Quick item behind a plain container node. It takes presses on its
// whole content when the node has a press handler, and sees presses meant for
// its descendants first, so a list notices a touch-down on any of its rows.
class NodeItem : public QQuickItem {
    Q_OBJECT
public:
    explicit NodeItem(Node* node);

    bool contains(const QPointF& point) const override;
    void setPressable(bool on);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    bool childMouseEventFilter(QQuickItem* item, QEvent* event) override;

private:
    QPointer<Node> m_node;
};
