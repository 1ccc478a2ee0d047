/*
 * Puts a question with OK and Cancel on the stage or on a given parent. The public ways in all end
 * in the private show, which refuses when GlobalConstant::myConfirmWin is set or the parent is
 * null, and otherwise builds the dialog and hands it to showOn. Either button goes through answer,
 * which runs the callback and then takes the dialog down. askFor also ties both callbacks and the
 * dialog itself to the life of the asking window.
 */
#include "ConfirmWin.h"

#include "display/TouchArea.h"
#include "login/LoginFields.h"
#include "static/GlobalConstant.h"
#include "static/theme/Theme.h"

ConfirmWin* ConfirmWin::show(const QString& msg, Callback ok, Callback cancel)
{
    return show(GlobalConstant::myStage, msg, std::move(ok), std::move(cancel));
}

ConfirmWin* ConfirmWin::show(Node* s, const QString& msg, Callback ok, Callback cancel)
{
    return show(s, msg, Captions{}, std::move(ok), std::move(cancel));
}

ConfirmWin* ConfirmWin::show(Node* s, const QString& msg, const Captions& captions, Callback ok, Callback cancel)
{
    if (GlobalConstant::myConfirmWin || !s)
        return nullptr;
    auto* win = new ConfirmWin(msg, std::move(ok), std::move(cancel), new Node(), captions);
    // Native fields float above everything drawn and would cover the question.
    if (LoginFields* login = LoginFields::showing())
        login->clearNativeText();
    GlobalConstant::myConfirmWin = win;
    win->showOn(s);
    return win;
}

ConfirmWin* ConfirmWin::askFor(const Node* owner, const QString& msg, Callback ok, Callback cancel)
{
    return askFor(owner, msg, Captions{}, std::move(ok), std::move(cancel));
}

ConfirmWin* ConfirmWin::askFor(const Node* owner, const QString& msg, const Captions& captions, Callback ok,
                               Callback cancel)
{
    const Lifetime life = owner->lifetime();
    if (!life.isAlive())
        return nullptr;
    // An empty callback is passed on empty, so answer() still skips it.
    const auto whileOwned = [&life](Callback step) { return step ? Callback(life.guard(std::move(step))) : step; };
    ConfirmWin* win =
        show(GlobalConstant::myStage, msg, captions, whileOwned(std::move(ok)), whileOwned(std::move(cancel)));
    // The dialog is the receiver, so the connection ends by itself when the dialog is destroyed
    // first.
    if (win)
        connect(life.object(), &QObject::destroyed, win, &ConfirmWin::Dispose);
    return win;
}

ConfirmWin::ConfirmWin(const QString& msg, Callback ok, Callback cancel, Node* box, const Captions& captions)
    : DialogFrame(box, Buttons::OkAndCancel, BOX_HEIGHT, captions), m_msg(msg), m_box(box)
{
    // Wrapped at 480, the text keeps at least 40 units clear on each side of the 560 wide box.
    layoutMessage(box, msg, 480, 36, QColor(0x33, 0x33, 0x33));
    okArea()->onClick = [this, ok = std::move(ok)] { answer(ok); };
    cancelArea()->onClick = [this, cancel = std::move(cancel)] { answer(cancel); };
}

void ConfirmWin::onRemoved()
{
    setButtonsActive(false);
}
