#pragma once

#include "display/Node.h"

#include <QPointer>

#include <functional>

class Label;
class TouchArea;

// The bar above the content: the page title, the back button of the detail
// screen open in the second layer, and the new-post button. Title and back
// button sit side by side in one caption that slides as a whole, so the back
// button is out of view with the caption at CAPTION_HIDDEN_X.
class HeaderWin : public Node {
    Q_OBJECT
public:
    static constexpr double CAPTION_HIDDEN_X = -83;
    static constexpr int CAPTION_MS = 100;
    static constexpr int CLOSE_MS = 200;

    // What the new-post button opens; installed once at start-up by the menu.
    static inline std::function<void()> addBnAction;

    // Registers itself in GlobalConstant::myHeaderWin; back button hidden.
    HeaderWin();

    // The title of the tab shown; it shows while no detail screen names itself.
    void setTitle(const QString& title);
    // Shows a detail screen's own title (the patient's name, the tab's name); an empty
    // one shows the tab's title again.
    void setScreenTitle(const QString& title);

    // Makes `mc`, a window just slid into the second layer, the one the back
    // button closes, and brings the back button into view.
    void getPopupsWin(Node* mc);
    // Closes that window as the back button does: it slides out, is removed,
    // and then the caption slides back and the back button goes.
    void onBackBnAction();
    // Slides the caption back so the back button is out of view; `done` runs after.
    void hideBackCaption(std::function<void()> done = {});

    Node* popupsWin() const { return m_popupsWin; }

    TouchArea* addBn = nullptr;
    Node* backTxt = nullptr;
    Label* titleTxt = nullptr;
    TouchArea* backBn = nullptr;

protected:
    void onRemoved() override;

private:
    void buildCaption();
    void buildAddBn();
    void setBackBnShown(bool shown);

    void showTitle(const QString& title);

    QPointer<Node> m_popupsWin;
    QString m_pageTitle;
    QString m_screenTitle;
};
