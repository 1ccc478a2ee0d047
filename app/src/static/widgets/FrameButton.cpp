/*
 * Joins a touch area, its icon and the tap rule of buttons into one control.
 */
#include "FrameButton.h"

#include "display/Frames.h"
#include "static/input/TapTest.h"

FrameButton::FrameButton(double w, double h, std::function<void()> onTap, Node* parent)
    : TouchArea(w, h, parent), mIcon(new Frames(this))
{
    new TapTest(this, std::move(onTap), TapTest::Rule::Button);
}
