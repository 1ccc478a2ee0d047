#pragma once

#include "display/Node.h"
#include "static/net/AcceptedReply.h"

#include <QString>

#include <functional>

class CaptionBand;

// A window opened from the new-post menu. It adds itself to the top-most
// layer centred across the screen; clearWin() slides it out to the right,
// brings the menu back at the same time and removes it. What it adds goes
// out with its buttons held; once the server takes it there is a toast and the
// list that shows it reloads, even when the window was closed meanwhile; a
// window still open closes. A failure frees the buttons and keeps what was typed.
class NewPageEntryWin : public Node {
    Q_OBJECT
public:
    static constexpr qint64 CLOSE_MS = 200;

    // Closes the window; a second call while it slides out does nothing.
    void clearWin();
    // The doctor's way out (cancel, the back key): closes, after the leave
    // question when the window's draft holds changes.
    void leave();
    [[nodiscard]] bool isClosing() const { return m_closing; }

    // The window's caption on its band (addCaption()).
    CaptionBand* mCaption = nullptr;

protected:
    NewPageEntryWin();
    // Puts the window on top of the top-most layer at x = (MAIN_WIDTH - width) / 2;
    // called once its layout is built.
    void addToTopmost();
    // Runs once the window has been removed after clearWin().
    virtual void onCleared() {}

    // Adds mCaption, `width` wide, right above the card at `cardTop`.
    void addCaption(const QString& text, double width, double cardTop);

    // Holds the buttons and sends `call`; success shows `savedToast`, runs
    // `reloadShown` (when given; it may run after the window is gone, so it
    // holds no window) and closes; a failure shows `failToast` (when given)
    // and frees the buttons. Nothing goes out while a call is under way.
    void publish(const ReplyCall<AcceptedReply>& call, const QString& savedToast,
                 const std::function<void()>& reloadShown = {}, const QString& failToast = {});
    [[nodiscard]] bool isPublishing() const { return m_publishing; }
    // Whether the server took what the window sent.
    [[nodiscard]] bool isSaved() const { return m_saved; }
    // Closes as after a save the server took.
    void closeAsSaved();
    // Runs after a failed publish() has freed the buttons, while GetNetData::failure() tells why.
    virtual void onPublishFailed() {}
    virtual void setButtonsActive(bool active) = 0;

    void onRemoved() override;

private:
    bool m_closing = false;
    bool m_publishing = false;
    bool m_saved = false;
};
