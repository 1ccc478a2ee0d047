#pragma once

#include "display/Node.h"
#include "static/GlobalConstant.h"

// What dialogs, pages and the back key need of the login screen: its native
// fields float above everything drawn, so whatever shows above the screen
// takes them away and gives them back.
class LoginFields {
public:
    virtual ~LoginFields() = default;
    virtual void initNativeText() = 0;
    virtual void clearNativeText() = 0;

    // The login screen while it is showing, or nullptr.
    static LoginFields* showing() { return dynamic_cast<LoginFields*>(GlobalConstant::myLoginWin.data()); }
};
