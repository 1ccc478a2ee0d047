#include "SecondLayerWin.h"

#include "display/Label.h"
#include "static/GlobalConstant.h"
#include "static/theme/Theme.h"
#include "time/Tween.h"
#include "win/HeaderWin.h"

SecondLayerWin::SecondLayerWin()
{
    GlobalConstant::mySecondWin = this;
    setPos(0, Theme::HeaderHeight);
}

void SecondLayerWin::openWin(Node* mc)
{
    if (!mc)
        return;
    addChild(mc);
    mc->setX(GlobalConstant::myStageWidth);
    // A tween of a released node does not complete, so `mc` is still there at the end.
    Tween::to(mc, {{Prop::X, 0}}, OPEN_MS, Ease::CubicIn, lifetime(), [mc] {
        if (GlobalConstant::myHeaderWin)
            GlobalConstant::myHeaderWin->getPopupsWin(mc);
    });
}

void SecondLayerWin::onWinCleared()
{
    HeaderWin* header = GlobalConstant::myHeaderWin;
    if (!header)
        return;
    // A screen opened from another (a dialog over a booking) hands the back button down when it goes.
    if (numChildren() > 0)
        header->getPopupsWin(childAt(numChildren() - 1));
    else
        header->hideBackCaption();
}

void SecondLayerWin::closeAsBack(Node* win)
{
    HeaderWin* header = GlobalConstant::myHeaderWin;
    if (header && header->popupsWin() == win)
        header->onBackBnAction();
    else if (SecondLayerWin* layer = GlobalConstant::mySecondWin)
        layer->clearWin(win);
}

bool SecondLayerWin::openAlone(const std::function<Node*()>& make)
{
    SecondLayerWin* layer = GlobalConstant::mySecondWin;
    if (!layer || layer->numChildren() > 0)
        return false;
    Node* window = make();
    if (!window)
        return false;
    layer->openWin(window);
    return true;
}
