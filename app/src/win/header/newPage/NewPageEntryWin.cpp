#include "NewPageEntryWin.h"

#include "static/GlobalConstant.h"
#include "time/Tween.h"
#include "win/header/NewPageMenu.h"
#include "win/topmostWin/TopmostMc.h"

NewPageEntryWin::NewPageEntryWin() = default;

void NewPageEntryWin::addToTopmost()
{
    if (TopmostMc* top = GlobalConstant::myTopmostMc)
        top->addChild(this);
    setX((GlobalConstant::MAIN_WIDTH - width()) / 2);
}

void NewPageEntryWin::clearWin()
{
    if (m_closing || isReleased())
        return;
    m_closing = true;
    if (NewPageMenu* menu = GlobalConstant::myNewPageWin)
        menu->windowClosing(this);
    Tween::to(this, {{Prop::X, double(GlobalConstant::myStageWidth)}}, CLOSE_MS, Ease::CubicIn, lifetime(), [this] {
        removeFromParent();
        onCleared();
    });
}
