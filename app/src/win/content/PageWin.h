#pragma once

#include "display/Node.h"

// A tab page of the content area. The frame and the back key reach the pages
// through this base, so they need no page's own header.
class PageWin : public Node {
    Q_OBJECT
public:
    explicit PageWin(Node* parent = nullptr);

    // Builds what depends on the doctor's profile once it has arrived
    // (GlobalConstant::myDoctorInfo); pages without such content ignore it.
    virtual void setDoctorInfo();

    // Chooses one of the page's lists the way the home page's shortcuts do:
    // `marker` in the page's top bar, list `list` shown. Pages without lists ignore it.
    virtual void selectSubList(int marker, int list);

    // Asks the server again for the page's lists, keeping what they show until
    // the replies come (the page shown again after a while). Pages without lists ignore it.
    virtual void reloadLists();

    // Closes the page's further-settings window if one is open (its clearWin,
    // member emptied) and tells whether it did.
    virtual bool closeMoreSettings();

protected:
    // Pages live as long as the frame; a removed page goes blank at once.
    void onRemoved() override;
};
