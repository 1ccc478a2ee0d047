#pragma once

#include <QPointF>
#include <Qt>

// One step of a mouse wheel or touchpad as the node under the pointer gets it.
// Both deltas follow the content: positive moves it right or down (the wheel
// turned away from the user). A touchpad gives `pixels`, the screen pixels it
// scrolled; a wheel gives `notches` only (120 eighths of a degree make one).
// Shift turns a vertical wheel into a horizontal one.
struct WheelInput {
    QPointF position; // screen pixels
    QPointF pixels;
    QPointF notches;
    Qt::ScrollPhase phase = Qt::NoScrollPhase;
};
