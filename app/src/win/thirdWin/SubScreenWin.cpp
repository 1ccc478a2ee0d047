/*
 * Builds the common frame of a sub-screen: a page-coloured background and, over it, a bar with a
 * centred caption and a back button. The constructor joins the third layer when there is one, and
 * the back button returns through clearWin(), which hands the screen back to that layer.
 * onRemoved() then silences the bar's buttons.
 */
#include "SubScreenWin.h"

#include "ThirdLayerWin.h"
#include "display/Label.h"
#include "display/Rect.h"
#include "display/TouchArea.h"
#include "static/GlobalConstant.h"
#include "static/theme/Theme.h"
#include "static/widgets/BackButton.h"

SubScreenWin::SubScreenWin(const QString& title)
{
    if (ThirdLayerWin* layer = GlobalConstant::myThirdWin)
        layer->addChild(this);
    auto* background = new Rect(GlobalConstant::MAIN_WIDTH, screenHeight(), Theme::Page, this);
    background->swallowTouches();
    topBg = new Rect(GlobalConstant::MAIN_WIDTH, BAR_HEIGHT, Theme::Brand, this);
    auto* caption = new Label(title, Theme::FontTitle, Theme::TextOnBrand, topBg);
    caption->setAlign(Label::Align::Center);
    caption->setWrapWidth(GlobalConstant::MAIN_WIDTH);
    caption->setPos(0, (BAR_HEIGHT - Theme::FontTitle * 1.4) / 2);

    backBn = BackButton::make(topBg, BAR_HEIGHT, [this] { clearWin(); });
}

void SubScreenWin::hideBackButton()
{
    backBn->setVisible(false);
    backBn->setActive(false);
}

void SubScreenWin::clearWin()
{
    if (ThirdLayerWin* layer = GlobalConstant::myThirdWin)
        layer->clearWin(this);
}

double SubScreenWin::screenHeight()
{
    // Stage pixels over the scale: 1280 pixels at a scale of 2 give 640 design units.
    return GlobalConstant::myStageHeight / GlobalConstant::myScale;
}

TouchArea* SubScreenWin::addBarButton(const QString& caption, double right)
{
    auto* button = new TouchArea(BAR_BUTTON_WIDTH, BAR_HEIGHT, topBg);
    // A right edge of 700 puts the button's left edge at 580.
    button->setX(right - BAR_BUTTON_WIDTH);
    auto* text = new Label(caption, Theme::FontBody, Theme::TextOnBrand, button);
    text->setAlign(Label::Align::Right);
    text->setElideWidth(BAR_BUTTON_WIDTH);
    text->setY((BAR_HEIGHT - Theme::FontBody * 1.4) / 2);
    return button;
}

void SubScreenWin::onRemoved()
{
    for (Node* child : topBg->children())
        if (auto* button = qobject_cast<TouchArea*>(child)) {
            // Handler and active flag both go, so a late tap cannot act on a screen that has left.
            button->onPress = {};
            button->setActive(false);
        }
    setAlpha(0);
}
