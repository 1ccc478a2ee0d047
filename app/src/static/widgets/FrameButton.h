#pragma once

#include "display/TouchArea.h"

#include <functional>

class Frames;

// A button whose icon has numbered frames (idle, active, …): the touch area
// opens on a tap by the rule of buttons (TapTest::Rule::Button), and the
// icon, its child, shows one look at a time.
class FrameButton : public TouchArea {
    Q_OBJECT
public:
    // Builds the button in `parent` (which takes ownership) at (0, 0).
    FrameButton(double w, double h, std::function<void()> onTap, Node* parent = nullptr);

    // The icon: frame 1 first; the caller adds the looks with mIcon->addFrame().
    Frames* mIcon = nullptr;
};
