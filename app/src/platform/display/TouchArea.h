#pragma once

#include "Node.h"

#include <QPointF>

#include <functional>

// An invisible rectangle that receives presses. Positions are reported in the
// area's own coordinates. While inactive it lets touches through.
class TouchArea : public Node {
    Q_OBJECT
public:
    TouchArea(double w, double h, Node* parent = nullptr);

    void setSize(double w, double h);
    void setActive(bool active);
    bool isActive() const { return m_active; }

    // How Space and Enter work the area while it holds the keyboard focus.
    enum class KeyUse { Tap, Hold };
    // Tap (the default): a key's press taps it. Hold: the key's press and
    // release are a finger's at its centre, so it stays held while the key is.
    void setKeyUse(KeyUse use) { m_keyUse = use; }
    [[nodiscard]] KeyUse keyUse() const { return m_keyUse; }

    std::function<void(QPointF)> onPress;
    std::function<void(QPointF)> onRelease;
    std::function<void()> onClick;
    // A hold made with a key was taken back: what its press began ends, and
    // no release follows.
    std::function<void()> onHoldCancel;

    QRectF localBounds() const override;

private:
    friend class TouchAreaItem;
    void handlePress(QPointF p);
    void handleRelease(QPointF p, bool inside);
    double m_w, m_h;
    bool m_active = true;
    KeyUse m_keyUse = KeyUse::Tap;
};
