#pragma once

#include "display/Rect.h"

#include <functional>

class TouchArea;

// A dim rectangle over the whole screen that takes every touch, so nothing
// under a modal window reacts. Placed with its top-left at the screen's
// top-left in its parent's design units; it keeps the stage's size when the window is resized.
class ModalBackground : public Rect {
    Q_OBJECT
public:
    // `onTap` runs on a tap that no window above took; none leaves it inert.
    explicit ModalBackground(Node* parent, std::function<void()> onTap = {});

    // The screen's size in design units: MAIN_WIDTH x screen height / myScale.
    [[nodiscard]] static double screenHeight();

    TouchArea* area() const { return m_area; }

private:
    TouchArea* m_area;
};
