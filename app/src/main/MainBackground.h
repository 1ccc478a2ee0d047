#pragma once

#include "display/Node.h"

class Label;

// The login backdrop: the clinic's colour over the whole screen, the logo with
// the version near the top and the caption line at the bottom. It lies under
// the main frame and the login screen for the whole sign-in phase.
class MainBackground : public Node {
    Q_OBJECT
public:
    // Puts itself on the stage and into GlobalConstant::myMainBg.
    MainBackground();

    Node* mLogo = nullptr;
    Label* txtVersion = nullptr;
    Node* mCaption = nullptr;
    Label* txtCaption = nullptr;

protected:
    void onRemoved() override;

private:
    Node* buildLogo();
    Node* buildCaption();
};
