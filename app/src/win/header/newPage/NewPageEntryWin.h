#pragma once

#include "display/Node.h"

// A window opened from the new-post menu. It adds itself to the top-most
// layer centred across the screen; clearWin() slides it out to the right,
// brings the menu back at the same time and removes it.
class NewPageEntryWin : public Node {
    Q_OBJECT
public:
    static constexpr qint64 CLOSE_MS = 200;

    // Closes the window; a second call while it slides out does nothing.
    void clearWin();
    [[nodiscard]] bool isClosing() const { return m_closing; }

protected:
    NewPageEntryWin();
    // Puts the window on top of the top-most layer at x = (MAIN_WIDTH - width) / 2;
    // called once its layout is built.
    void addToTopmost();
    // Runs once the window has been removed after clearWin().
    virtual void onCleared() {}

private:
    bool m_closing = false;
};
