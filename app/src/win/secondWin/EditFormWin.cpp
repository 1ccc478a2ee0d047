/*
 * Carries the frame and the sending for editors of one stored item. A derived constructor puts its
 * form into mContent and then calls finishLayout(). From the bar, save() and deleteItem() lead
 * into the derived class, which comes back through send() or askDelete() with its own request.
 */
#include "EditFormWin.h"

#include "SecondLayerWin.h"
#include "display/Rect.h"
#include "static/EasingAction.h"
#include "static/GlobalConstant.h"
#include "static/input/Draft.h"
#include "static/net/WriteRequest.h"
#include "static/theme/CommonTexts.h"
#include "static/theme/Theme.h"
#include "static/widgets/EditorBar.h"
#include "static/widgets/ModalBackground.h"
#include "win/ConfirmWin.h"

EditFormWin::EditFormWin(const QString& title, Node* parent) : Node(parent)
{
    const double height = ModalBackground::screenHeight() - Theme::HeaderHeight;
    auto* background = new Rect(GlobalConstant::MAIN_WIDTH, height, Theme::Page, this);
    background->swallowTouches();
    const double formHeight = height - EditorBar::HEIGHT;
    mMask = new Rect(GlobalConstant::MAIN_WIDTH, formHeight, Qt::transparent, this);
    mMask->setY(EditorBar::HEIGHT);
    mContent = new Node(this);
    new Rect(GlobalConstant::MAIN_WIDTH, formHeight, Qt::transparent, mContent);
    // The lambdas call the pure virtual methods only on a tap, when the derived editor is
    // complete.
    mBar = new EditorBar(
        title, [this] { deleteItem(); }, [this] { save(); }, this);
}

void EditFormWin::finishLayout(Node* parent)
{
    myEasingAction = new EasingAction(mContent, mMask, {.dragPastEnds = false});
    if (!parent)
        if (SecondLayerWin* layer = GlobalConstant::mySecondWin)
            layer->addChild(this);
}

// The reload step goes in separately from the two handlers: it has to work without the editor,
// while saved and failed use this and are bound to lifetime().
void EditFormWin::send(const Request& request, const QString& toast, const QString& failToast)
{
    setButtonsActive(false);
    WriteRequest::send(request,
                       {.savedToast = toast,
                        .reloadShown = Draft::andThen(Draft::sendingFrom(this), listReload()),
                        .failToast = failToast},
                       {.lifetime = lifetime(),
                        .saved =
                            [this] {
                                // The server has the text now, so the draft is dropped before the
                                // editor closes.
                                Draft::discardOf(this);
                                SecondLayerWin::closeAsBack(this);
                            },
                        .failed = [this] { setButtonsActive(true); }});
}

void EditFormWin::askDelete(Request request, const QString& toast, const QString& failToast)
{
    // The answer comes later, so the lambda owns the request and copies of both toasts.
    ConfirmWin::askFor(this, CommonTexts::DeleteQuestion,
                       [this, request = std::move(request), toast, failToast] { send(request, toast, failToast); });
}

void EditFormWin::setButtonsActive(bool active)
{
    mBar->setButtonsActive(active);
}

void EditFormWin::onRemoved()
{
    mBar->setButtonsActive(false);
    if (myEasingAction)
        myEasingAction->Dispose();
    setAlpha(0);
}
