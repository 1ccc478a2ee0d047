#pragma once

#include "display/Node.h"

// The top-most layer: above the main frame and the login screen, scaled to the
// screen so its windows are laid out in design units. The newest one is in
// use; older ones stay empty underneath.
class TopmostMc : public Node {
    Q_OBJECT
public:
    // Registers itself in GlobalConstant::myTopmostMc and goes on top of the root.
    TopmostMc();

protected:
    void onRemoved() override;
};
