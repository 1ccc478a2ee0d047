/*
 * Builds a toast as a self-removing node: show() refuses a second one, the constructor registers
 * the new toast, fits its box to the text, places it and starts the wait that takes it off the
 * stage. Placement needs the finished size, so layoutBox() must run before placeOnScreen(). The
 * bars given to keepClearOf() are shared by all toasts and read once, when a toast is placed.
 */
#include "CommonInfoBall.h"

#include "GlobalConstant.h"
#include "display/Label.h"
#include "display/Rect.h"
#include "display/Stage.h"
#include "static/theme/Theme.h"
#include "time/Tween.h"

namespace {
constexpr double PaddingX = 36;
constexpr double PaddingY = 22;
constexpr double BottomGap = 10;
} // namespace

void CommonInfoBall::show(const QString& msg, int seconds)
{
    if (GlobalConstant::myComInfoBall || !GlobalConstant::myStage)
        return;
    new CommonInfoBall(msg, seconds);
}

CommonInfoBall::CommonInfoBall(const QString& msg, int time)
{
    GlobalConstant::myComInfoBall = this;
    setScale(GlobalConstant::myScale);

    m_box = new Rect(0, 0, Theme::Toast, this);
    m_box->setRadius(Theme::Radius);
    infoTxt = new Label({}, Theme::FontSmall, Theme::TextOnBrand, this);
    infoTxt->setServerKind(ServerText::Kind::Toast);
    infoTxt->setText(msg);
    infoTxt->setAlign(Label::Align::Center);
    layoutBox();
    placeOnScreen();

    GlobalConstant::myStage->addChild(this);
    // Widened before multiplying, so a large number of seconds cannot overflow an int; 2 gives
    // 2000 ms.
    Tween::wait(this, qint64(time) * 1000, lifetime(), [this] { removeFromParent(); });
}

void CommonInfoBall::layoutBox()
{
    // Only a longer text gets the wrap width, so a short message keeps a narrow box.
    if (infoTxt->textWidth() > WRAP_WIDTH)
        infoTxt->setWrapWidth(WRAP_WIDTH);
    infoTxt->setPos(PaddingX, PaddingY);
    m_box->setSize(infoTxt->width() + 2 * PaddingX, infoTxt->height() + 2 * PaddingY);
}

void CommonInfoBall::keepClearOf(Lifetime owner, std::function<double()> barTop)
{
    s_bars.append({std::move(owner), std::move(barTop)});
}

double CommonInfoBall::floorY()
{
    // Bars of ended owners go first, so their callbacks are not called.
    s_bars.removeIf([](const Bar& bar) { return !bar.owner.isAlive(); });
    // Newest first: with tops 1180 and then -1 registered, the hidden newer bar is skipped and
    // 1180 is returned.
    for (auto it = s_bars.crbegin(); it != s_bars.crend(); ++it) {
        const double top = it->top();
        if (top >= 0 && top <= GlobalConstant::myStageHeight)
            return top;
    }
    return GlobalConstant::myStageHeight;
}

void CommonInfoBall::placeOnScreen()
{
    // Screen pixels: width() and height() already include the scale; the gap is in design units.
    setPos(GlobalConstant::myStageWidth / 2.0 - width() / 2, floorY() - height() - BottomGap * GlobalConstant::myScale);
}
