#pragma once

#include <functional>

class Node;
class TouchArea;

// The one back button of the app's bars: the header's "<" icon, centred in a
// box as high as the bar, at the bar's left edge.
class BackButton {
public:
    BackButton() = delete;

    static constexpr double WIDTH = 96;
    static constexpr double ICON_SIZE = 44;

    // Adds the button to `bar`, `height` units high; `onTap` runs on a tap.
    static TouchArea* make(Node* bar, double height, std::function<void()> onTap);
};
