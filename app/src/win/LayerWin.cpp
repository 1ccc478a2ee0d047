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
    Tween::to(mc, {{Prop::X, double(GlobalConstant::myStageWidth)}, {Prop::Alpha, 0}}, CLOSE_MS, Ease::CubicIn,
              [this, win = QPointer<Node>(mc)] {
                  if (childMC == win)
                      childMC = nullptr;
                  removeChild(win);
                  onWinCleared();
              });
}

void LayerWin::onRemoved()
{
    GlobalConstant::forget(GlobalConstant::mySecondWin, this);
    GlobalConstant::forget(GlobalConstant::myThirdWin, this);
    setAlpha(0);
}
