#pragma once

#include <QQuickItem>

// The touch-taking layer of a background (see Rect::swallowTouches): it
// accepts every press that reaches it and does nothing with it, so a press
// on a bar, panel or card between its controls ends there.
class SwallowItem : public QQuickItem {
    Q_OBJECT
public:
    SwallowItem();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
