/*
 * Decides what one press of the back key does. apply() tries a fixed list of rules in order and
 * stops at the first that reports it used the press, so a press closes one thing at a time. The
 * rules find their windows through GlobalConstant, and a null pointer there means the rule passes.
 * The last one asks whether to quit; if it passes too, the press has no effect.
 */
#include "BackKeyRules.h"

#include "display/KeyboardNavigator.h"
#include "login/LoginFields.h"
#include "main/item/PictureShowWin.h"
#include "static/GlobalConstant.h"
#include "static/input/Draft.h"
#include "system/Application.h"
#include "win/BrowserWin.h"
#include "win/ConfirmWin.h"
#include "win/LayerWin.h"
#include "win/content/PageWin.h"
#include "win/header/NewPageMenu.h"
#include "win/secondWin/SecondLayerWin.h"
#include "win/thirdWin/ThirdLayerWin.h"
#include "win/topmostWin/TopmostMc.h"

#include <QPointer>

namespace {

// False tells apply() to go on to the next rule, so a window that is not there costs nothing.
bool dispose(Node* win)
{
    if (!win)
        return false;
    win->Dispose();
    return true;
}

// A picture viewer on top of `layer` goes before the window it was opened from.
bool closeViewerOnTop(Node* layer)
{
    // The last child is drawn on top. A missing or empty layer, or a top child of another type,
    // ends as null here, and dispose() then returns false.
    Node* last = layer && layer->numChildren() > 0 ? layer->childAt(layer->numChildren() - 1) : nullptr;
    return dispose(qobject_cast<PictureShowWin*>(last));
}

// The lowest window of the layer is the one opened first.
bool clearLowest(LayerWin* layer)
{
    if (!layer || layer->numChildren() == 0)
        return false;
    Node* win = layer->childAt(0);
    // The closing is passed on as a callback, so the press counts as used even if it does not run
    // at once.
    Draft::leave(win, [layer, win] { layer->clearWin(win); });
    return true;
}

} // namespace

void BackKeyRules::apply()
{
    using Rule = bool (*)();
    // The order is the behaviour. With a dialog up, a viewer on the third layer closes first and
    // the dialog on the next press. Without a dialog, that same viewer waits until the topmost
    // viewer, the share window and the new-page menu have passed.
    static constexpr Rule rules[] = {
        cancelKeyHold,         closeBrowser,       closeDatePicker,     closeTimePicker,   closeDialogViewer,
        closeDialog,           closeTopmostViewer, closeShare,          closeNewPageMenu,  askQuitWhileSigningIn,
        closeThirdLayerViewer, closeThirdLayerWin, closeSecondLayerWin, closeMoreSettings, askQuitFromMainForm,
    };
    for (Rule rule : rules)
        if (rule())
            return;
}

QString BackKeyRules::quitQuestion()
{
    return QStringLiteral("您确定要退出") + GlobalConstant::APP_NAME + QStringLiteral("吗?");
}

// A cancelled hold uses up the press, so no window closes with it.
bool BackKeyRules::cancelKeyHold()
{
    KeyboardNavigator* keys = KeyboardNavigator::instance();
    return keys && keys->cancelHold();
}

bool BackKeyRules::closeBrowser()
{
    return dispose(GlobalConstant::myBrowserWin);
}

bool BackKeyRules::closeDatePicker()
{
    return dispose(GlobalConstant::myDatePickerWin);
}

bool BackKeyRules::closeTimePicker()
{
    return dispose(GlobalConstant::myTimePickerWin);
}

bool BackKeyRules::closeDialogViewer()
{
    return GlobalConstant::myDialogWin && closeViewerOnTop(GlobalConstant::myThirdWin);
}

bool BackKeyRules::closeDialog()
{
    return dispose(GlobalConstant::myDialogWin);
}

bool BackKeyRules::closeTopmostViewer()
{
    return closeViewerOnTop(GlobalConstant::myTopmostMc);
}

bool BackKeyRules::closeThirdLayerViewer()
{
    return closeViewerOnTop(GlobalConstant::myThirdWin);
}

bool BackKeyRules::closeShare()
{
    return dispose(GlobalConstant::myShareWin);
}

bool BackKeyRules::closeNewPageMenu()
{
    NewPageMenu* menu = GlobalConstant::myNewPageWin;
    if (!menu)
        return false;
    // Two steps: the first press closes the window opened from the menu, the next one the menu
    // itself.
    if (menu->openWindow()) {
        menu->clearOpenWindow();
    } else {
        menu->setExitEasing();
        // Cleared at once, so a further press skips this menu and reaches the rules below.
        GlobalConstant::myNewPageWin = nullptr;
    }
    return true;
}

bool BackKeyRules::askQuitWhileSigningIn()
{
    // While myMainBg is set the press ends here, and the layer windows and settings further down
    // the list are not reached.
    if (GlobalConstant::myMainBg.isNull())
        return false;
    askQuit();
    return true;
}

bool BackKeyRules::closeThirdLayerWin()
{
    return clearLowest(GlobalConstant::myThirdWin);
}

bool BackKeyRules::closeSecondLayerWin()
{
    return clearLowest(GlobalConstant::mySecondWin);
}

bool BackKeyRules::closeMoreSettings()
{
    PageWin* personal = GlobalConstant::myPersonalWin;
    // When nothing was closed the result is false, and the press goes on to the quit question.
    return personal && personal->closeMoreSettings();
}

bool BackKeyRules::askQuitFromMainForm()
{
    if (GlobalConstant::myMainForm.isNull())
        return false;
    askQuit();
    return true;
}

void BackKeyRules::askQuit()
{
    // Only one question shows at a time; with another one up, this one is not asked.
    ConfirmWin::show(
        quitQuestion(), [] { Application::instance()->exit(); },
        [] {
            // The question took the login screen's native fields away.
            if (LoginFields* login = LoginFields::showing())
                login->initNativeText();
        });
}
