#pragma once

#include "display/Node.h"

// The new-post menu as the back key sees it: it lives in the top-most layer
// and keeps the one window opened from it, in its members blogWin, soundWin,
// videoWin, timeWin and wordWin.
class NewPageMenu : public Node {
    Q_OBJECT
public:
    // The first of those members that holds an open window, in the order
    // blogWin, soundWin, videoWin, timeWin, wordWin; nullptr when none does.
    virtual Node* openWindow() const = 0;
    // Closes that window with its own clearWin, which brings the menu back,
    // and empties its member.
    virtual void clearOpenWindow() = 0;
    // Closes the menu with its background.
    virtual void setExitEasing() = 0;
    // Empties the member holding `win`, a window of the menu that has begun
    // to close, and brings the menu back. Does nothing for another window.
    virtual void windowClosing(Node* win) { Q_UNUSED(win); }

protected:
    explicit NewPageMenu(Node* parent = nullptr) : Node(parent) {}
};
