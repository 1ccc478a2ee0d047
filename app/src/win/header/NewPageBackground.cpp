/*
 * Puts a ModalBackground into a transparent node that NewPageWin::open fades in; without a
 * top-most layer the node stays unattached.
 */
#include "NewPageBackground.h"

#include "static/GlobalConstant.h"
#include "static/widgets/ModalBackground.h"
#include "win/topmostWin/TopmostMc.h"

NewPageBackground::NewPageBackground()
{
    new ModalBackground(this);
    setAlpha(0);
    setPos(0, 0);
    if (TopmostMc* top = GlobalConstant::myTopmostMc)
        top->addChild(this);
}

void NewPageBackground::onRemoved()
{
    setAlpha(0);
    removeChildren();
}
