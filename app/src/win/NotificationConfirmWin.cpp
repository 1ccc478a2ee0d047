/*
 * Builds a message dialog whose only button is OK and shows it on a given node; without a node it
 * builds nothing, never runs the callback and returns null.
 */
#include "NotificationConfirmWin.h"

#include "display/TouchArea.h"
#include "static/GlobalConstant.h"

#include <QColor>

NotificationConfirmWin* NotificationConfirmWin::show(Node* s, const QString& msg, Callback ok)
{
    if (!s)
        return nullptr;
    auto* win = new NotificationConfirmWin(msg, std::move(ok), new Node());
    win->showOn(s);
    return win;
}

NotificationConfirmWin::NotificationConfirmWin(const QString& msg, Callback ok, Node* box)
    : DialogFrame(box, Buttons::OkOnly), m_msg(msg), m_box(box)
{
    layoutMessage(box, msg, 480, 36, QColor(0x33, 0x33, 0x33));
    okArea()->onClick = [this, ok = std::move(ok)] { answer(ok); };
}
