/*
 * Publishes the new layer globally and pins it at the origin.
 */
#include "ThirdLayerWin.h"

#include "static/GlobalConstant.h"

ThirdLayerWin::ThirdLayerWin()
{
    GlobalConstant::myThirdWin = this;
    setPos(0, 0);
}
