/*
 * Builds a touch area as high as its bar with a smaller icon centred in it, so a tap beside the
 * picture counts too.
 */
#include "BackButton.h"

#include "display/Accessibility.h"
#include "display/Picture.h"
#include "display/TouchArea.h"
#include "static/input/TapTest.h"

#include <QUrl>

TouchArea* BackButton::make(Node* bar, double height, std::function<void()> onTap)
{
    auto* button = new TouchArea(WIDTH, height, bar);
    auto* icon = new Picture(QUrl(QStringLiteral("qrc:/icons/header-back.svg")), ICON_SIZE, ICON_SIZE, button);
    // Across, (96 - 44) / 2 leaves 26 units on either side.
    icon->setPos((WIDTH - ICON_SIZE) / 2, (height - ICON_SIZE) / 2);
    Accessibility::setName(button, QStringLiteral("返回"));
    new TapTest(button, std::move(onTap), TapTest::Rule::Button);
    return button;
}
