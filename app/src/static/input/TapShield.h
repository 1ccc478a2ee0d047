#pragma once

#include "display/TouchArea.h"
#include "time/Subscription.h"

#include <QRectF>

// A short-lived cover over the spot of a button whose tap removed its own
// window: the second tap of a double tap lands on it, not on whatever the
// window covered (a tab, a row, another button). It takes every press for the
// system's double-click interval, then leaves. Self-owned (lives on the stage).
class TapShield : public TouchArea {
    Q_OBJECT
public:
    // Covers `screenRect` (screen pixels), grown by the tap travel on each side.
    // Does nothing without a stage.
    static void cover(QRectF screenRect);
    // Where `node` lies on the screen, for cover(); taken before its window goes.
    [[nodiscard]] static QRectF spotOf(const Node* node);

private:
    explicit TapShield(QRectF screenRect, Node* stage);

    Subscription m_expiry;
};
