#pragma once

#include "display/Node.h"

#include <QString>

class Label;
class Rect;
class TouchArea;

// A sub-screen of a detail screen in the third layer: the whole screen, with
// a bar on top whose back button slides the screen out again.
class SubScreenWin : public Node {
    Q_OBJECT
public:
    static constexpr double BAR_HEIGHT = 96;
    static constexpr double BAR_BUTTON_WIDTH = 120;

    // Slides the screen out of the third layer and removes it there.
    void clearWin();

    Rect* topBg = nullptr;
    TouchArea* backBn = nullptr;

protected:
    // Goes into the third layer at (0, 0) with its background and bar.
    explicit SubScreenWin(const QString& title);

    // The screen's height in design units.
    static double screenHeight();
    // For a screen whose bar has a 取消 of its own: no second way back in the bar.
    void hideBackButton();
    // A text button of the bar with its right edge at `right`.
    TouchArea* addBarButton(const QString& caption, double right);
    void onRemoved() override;
};
