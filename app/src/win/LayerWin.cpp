#include "LayerWin.h"

#include "static/GlobalConstant.h"
#include "time/Tween.h"
#include "win/secondWin/SecondLayerWin.h"
#include "win/thirdWin/ThirdLayerWin.h"

void LayerWin::clearWin(Node* mc)
{
    if (!mc || mc->parentNode() != this)
        return;
    childMC = mc;
    // The new tween takes over x and alpha, so a slide still running ends without completing.
    // A tween of a released node does not complete, so `mc` is still there at the end.
    Tween::to(mc, {{Prop::X, double(GlobalConstant::myStageWidth)}, {Prop::Alpha, 0}}, CLOSE_MS, Ease::CubicIn,
              lifetime(), [this, mc] {
                  if (childMC == mc)
                      childMC = nullptr;
                  removeChild(mc);
                  onWinCleared();
              });
}

void LayerWin::onRemoved()
{
    setAlpha(0);
}
