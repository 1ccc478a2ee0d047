#pragma once

#include "display/Node.h"
#include "static/net/AcceptedReply.h"

#include <QPointer>

#include <functional>

class EasingAction;
class EditorBar;
class Rect;

// What the second layer's editors of one stored item share: the editor bar
// (title, 删除, 保存) under the header and a form scrolled vertically under a
// mask below it. A change or a deletion (after the
// confirm question) goes out with the form's buttons held; once the server
// takes it there is a toast and the list that shows the item loads again, even
// when the editor was closed meanwhile; an editor still open closes as the
// header's back button closes it. A failure frees the buttons and keeps what
// was typed, with the editor's own toast if it has one.
class EditFormWin : public Node {
    Q_OBJECT
public:
    EditorBar* mBar = nullptr;
    Rect* mMask = nullptr;
    Node* mContent = nullptr;
    QPointer<EasingAction> myEasingAction;

protected:
    using Request = ReplyCall<AcceptedReply>;

    // Draws the page, the bar with `title`, the mask and the content the form goes into.
    EditFormWin(const QString& title, Node* parent);

    // Once the form is in mContent: starts the scrolling and, without a
    // parent, adds the editor to the second layer.
    void finishLayout(Node* parent);

    // Holds the buttons and sends `request`; success closes with `toast`, a
    // failure shows `failToast` (when given) and frees the buttons.
    void send(const Request& request, const QString& toast, const QString& failToast = {});
    // Asks the delete question; a yes sends `request` as send() does.
    void askDelete(Request request, const QString& toast, const QString& failToast = {});
    // The bar's 保存: the editor's checks, then send().
    virtual void save() = 0;
    // The bar's 删除: askDelete() with the editor's request.
    virtual void deleteItem() = 0;
    // Switches the bar's buttons; an editor with buttons of its own switches them too.
    virtual void setButtonsActive(bool active);
    // Returns the step that loads the list showing the item again after a
    // change; it may run after the editor is gone, so it holds no editor.
    [[nodiscard]] virtual std::function<void()> listReload() const = 0;

    void onRemoved() override;
};
