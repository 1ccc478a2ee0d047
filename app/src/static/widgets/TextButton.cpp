/*
 * Builds a button as a touch area holding a rounded face and a centred caption, and switches it on
 * or off through that area alone.
 */
#include "TextButton.h"

#include "display/Label.h"
#include "display/Rect.h"
#include "display/TouchArea.h"
#include "static/input/TapTest.h"

namespace {
constexpr double DIMMED_ALPHA = 0.35;
}

TouchArea* TextButton::make(Node* parent, const QString& caption, const Look& look, std::function<void()> onTap)
{
    auto* area = new TouchArea(look.width, look.height, parent);
    auto* face = new Rect(look.width, look.height, look.fill, area);
    face->setRadius(look.radius);
    auto* label = new Label(caption, look.fontSize, look.textColor, area);
    // A caption 120 wide on a button 200 wide starts at x 40.
    label->setPos((look.width - label->textWidth()) / 2, (look.height - label->textHeight()) / 2);
    new TapTest(area, std::move(onTap), TapTest::Rule::Button);
    return area;
}

void TextButton::setEnabled(TouchArea* button, bool enabled)
{
    button->setActive(enabled);
    // Set on the area, the alpha dims the face and caption with it, since they are its children.
    button->setAlpha(enabled ? 1.0 : DIMMED_ALPHA);
}
