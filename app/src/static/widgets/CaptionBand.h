#pragma once

#include "display/Rect.h"

#include <QString>

class Label;

// The caption of a window laid over the dimmed screen: bold white text on a
// band of the clinic's colour of its own, so it never stands on what lies
// behind. The new-post windows put it right above their card.
class CaptionBand : public Rect {
    Q_OBJECT
public:
    static constexpr double HEIGHT = 80;
    // Between the band and the card under it.
    static constexpr double GAP = 10;

    // Builds a band `width` wide in `parent` at (0, 0) with `text` centred on it.
    CaptionBand(const QString& text, double width, Node* parent);

    // Puts the band's bottom GAP above `cardTop` (in the parent's units).
    void placeAbove(double cardTop);

    Label* caption = nullptr;
};
