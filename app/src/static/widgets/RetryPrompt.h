#pragma once

#include "display/Node.h"

#include <functional>

class Label;
class TouchArea;

// What a list shows in place of its rows after its first load failed: a line
// in the middle of the list's area, the whole area one tap target.
class RetryPrompt : public Node {
    Q_OBJECT
public:
    static inline const QString TEXT = QStringLiteral("加载失败，点击重试");

    // Covers `width` × `height` from the parent's top left; `retry` runs on a tap anywhere on it.
    RetryPrompt(double width, double height, std::function<void()> retry, Node* parent);

    Label* txtPrompt;
    TouchArea* area;

    [[nodiscard]] QRectF localBounds() const override;

private:
    double m_width;
    double m_height;
};
