#include "SecondLayerWin.h"

#include "display/Label.h"
#include "static/GlobalConstant.h"
#include "static/theme/Theme.h"
#include "time/Tween.h"
#include "win/HeaderWin.h"

namespace {
// The title a screen gave openWin, kept on the screen itself: it goes with the screen.
constexpr const char* TitleProperty = "screenTitle";
} // namespace

SecondLayerWin::SecondLayerWin()
{
    GlobalConstant::mySecondWin = this;
    setPos(0, Theme::HeaderHeight);
}

void SecondLayerWin::openWin(Node* mc, const QString& title)
{
    if (!mc)
        return;
    addChild(mc);
    mc->setProperty(TitleProperty, title);
    mc->setX(GlobalConstant::myStageWidth);
    // A tween of a released node does not complete, so `mc` is still there at the end.
    Tween::to(mc, {{Prop::X, 0}}, OPEN_MS, Ease::CubicIn, lifetime(), [this, mc] {
        if (HeaderWin* header = GlobalConstant::myHeaderWin) {
            header->getPopupsWin(mc);
            header->setScreenTitle(mc->property(TitleProperty).toString());
        }
    });
}

void SecondLayerWin::onWinCleared()
{
    HeaderWin* header = GlobalConstant::myHeaderWin;
    if (!header)
        return;
    // A screen opened from another (a dialog over a booking) hands the back button down when it goes.
    if (numChildren() > 0) {
        Node* below = childAt(numChildren() - 1);
        header->getPopupsWin(below);
        header->setScreenTitle(below->property(TitleProperty).toString());
    } else {
        header->setScreenTitle({});
        header->hideBackCaption();
    }
}

void SecondLayerWin::closeAsBack(Node* win)
{
    HeaderWin* header = GlobalConstant::myHeaderWin;
    if (header && header->popupsWin() == win)
        header->onBackBnAction();
    else if (SecondLayerWin* layer = GlobalConstant::mySecondWin)
        layer->clearWin(win);
}

bool SecondLayerWin::openAlone(const std::function<Node*()>& make, const QString& title)
{
    SecondLayerWin* layer = GlobalConstant::mySecondWin;
    if (!layer || layer->numChildren() > 0)
        return false;
    Node* window = make();
    if (!window)
        return false;
    layer->openWin(window, title);
    return true;
}
