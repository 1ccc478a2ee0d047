/*
 * Carries a menu window from its place in the top-most layer through sending to its removal. The
 * method publish holds the buttons and sends; success goes through closeAsSaved to clearWin, while
 * failure frees the buttons for another try. The way out by leave reaches clearWin too, but
 * through the draft's question.
 */
#include "NewPageEntryWin.h"

#include "static/GlobalConstant.h"
#include "static/input/Draft.h"
#include "static/net/WriteRequest.h"
#include "static/widgets/CaptionBand.h"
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
    // Set before the menu is told and the slide starts, so a repeated call stops at the check
    // above.
    m_closing = true;
    if (NewPageMenu* menu = GlobalConstant::myNewPageWin)
        menu->windowClosing(this);
    Tween::to(this, {{Prop::X, double(GlobalConstant::myStageWidth)}}, CLOSE_MS, Ease::CubicIn, lifetime(), [this] {
        removeFromParent();
        onCleared();
    });
}

void NewPageEntryWin::leave()
{
    Draft::leave(this, [this] { clearWin(); });
}

void NewPageEntryWin::addCaption(const QString& text, double width, double cardTop)
{
    mCaption = new CaptionBand(text, width, this);
    mCaption->placeAbove(cardTop);
}

void NewPageEntryWin::publish(const ReplyCall<AcceptedReply>& call, const QString& savedToast,
                              const std::function<void()>& reloadShown, const QString& failToast)
{
    if (m_publishing)
        return;
    // Stays set after a success, so the closing window cannot send again.
    m_publishing = true;
    setButtonsActive(false);
    WriteRequest::send(call,
                       {.savedToast = savedToast,
                        .reloadShown = Draft::andThen(Draft::sendingFrom(this), reloadShown),
                        .failToast = failToast},
                       {.lifetime = lifetime(),
                        .saved = [this] { closeAsSaved(); },
                        .failed =
                            [this] {
                                m_publishing = false;
                                setButtonsActive(true);
                                onPublishFailed();
                            }});
}

void NewPageEntryWin::closeAsSaved()
{
    // Set before clearWin because onCleared may ask isSaved. The window closes without going
    // through leave, so no question about the draft comes up.
    m_saved = true;
    Draft::discardOf(this);
    clearWin();
}

void NewPageEntryWin::onRemoved()
{
    setAlpha(0);
}
