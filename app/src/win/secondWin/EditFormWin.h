#pragma once

#include "display/Node.h"
#include "static/net/AcceptedReply.h"

#include <QPointer>

#include <functional>

class EasingAction;
class Rect;

// What the second layer's editors of one stored item share: a form scrolled
// vertically under a mask below the header. A change or a deletion (after the
// confirm question) goes out with the form's buttons held; once the server
// takes it there is a toast and the list that shows the item loads again, even
// when the editor was closed meanwhile; an editor still open closes as the
// header's back button closes it. A failure frees the buttons and keeps what
// was typed, with the editor's own toast if it has one.
class EditFormWin : public Node {
    Q_OBJECT
public:
    Rect* mMask = nullptr;
    Node* mContent = nullptr;
    QPointer<EasingAction> myEasingAction;

protected:
    using Request = ReplyCall<AcceptedReply>;

    // Draws the page, the mask and the content the form goes into.
    explicit EditFormWin(Node* parent);

    // Once the form is in mContent: starts the scrolling and, without a
    // parent, adds the editor to the second layer.
    void finishLayout(Node* parent);

    // Holds the buttons and sends `request`; success closes with `toast`, a
    // failure shows `failToast` (when given) and frees the buttons.
    void send(const Request& request, const QString& toast, const QString& failToast = {});
    // Asks the delete question; a yes sends `request` as send() does.
    void askDelete(Request request, const QString& toast, const QString& failToast = {});
    // Leaves without a change, as the header's back button does (after the
    // leave question when the editor's draft holds changes).
    void exit();

    virtual void setButtonsActive(bool active) = 0;
    // Returns the step that loads the list showing the item again after a
    // change; it may run after the editor is gone, so it holds no editor.
    [[nodiscard]] virtual std::function<void()> listReload() const = 0;

    void onRemoved() override;
};
