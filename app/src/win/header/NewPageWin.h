#pragma once

#include "NewPageMenu.h"

#include <QPointer>

#include <functional>

class EasingAction;
class NewPageBackground;
class NewPageEntryWin;
class Rect;
class TouchArea;

// The new-post menu over its dim background in the top-most layer. An entry
// makes way for the window it opens (the menu slides out to the left), keeps
// that window in its member and comes back when the window closes. The
// windows are made by the menu's table of entries; an entry whose window
// does not exist yet is dimmed and takes no taps. Entries take no taps
// either while a window of the menu is open or the menu is moving.
class NewPageWin : public NewPageMenu {
    Q_OBJECT
public:
    static constexpr qint64 EASING_MS = 200;
    static constexpr double PANEL_WIDTH = 600;

    // Opens the menu with a new background: the header's new-post button.
    // Does nothing while a menu is open or there is no top-most layer.
    static void open();

    // Builds the menu over `bg` and adds it to the top-most layer.
    explicit NewPageWin(NewPageBackground* bg);

    Node* openWindow() const override;
    void clearOpenWindow() override;
    void setExitEasing() override;
    void windowClosing(Node* win) override;

    // Whether the entry's window can be made (its factory is in the table).
    [[nodiscard]] bool isOffered(const TouchArea* entry) const;

    Node* allBn = nullptr;
    TouchArea* addBlogBn = nullptr;
    TouchArea* addSoundBn = nullptr;
    TouchArea* addVideoBn = nullptr;
    TouchArea* addTimeBn = nullptr;
    TouchArea* addWordBn = nullptr;
    TouchArea* exitBn = nullptr;
    QPointer<NewPageBackground> myNewPageBg;
    QPointer<NewPageEntryWin> blogWin, soundWin, videoWin, timeWin, wordWin;
    QPointer<Rect> myMask;
    QPointer<EasingAction> myEasingAction;

    // One entry of the menu: its button, the member that holds its window,
    // and what makes the window (none while the window does not exist).
    struct Entry {
        TouchArea* NewPageWin::*button;
        QPointer<NewPageEntryWin> NewPageWin::*member;
        QString glyph;
        QString caption;
        std::function<NewPageEntryWin*()> make;
    };

protected:
    void onRemoved() override;

private:
    void buildPanel();
    void buildEntry(const Entry& entry, int index);
    void buildExitBn(double y);
    void openEntry(const Entry& entry);
    void setEntriesActive(bool active);
    [[nodiscard]] double centredX() const;

    bool m_moving = false;
    bool m_exiting = false;
};
