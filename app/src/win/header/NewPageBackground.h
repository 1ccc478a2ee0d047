#pragma once

#include "display/Node.h"

// The dim background of the new-post menu: it covers the screen in the
// top-most layer and takes every touch, so nothing under the menu reacts.
class NewPageBackground : public Node {
    Q_OBJECT
public:
    // Adds itself, fully transparent, to the top-most layer at (0, 0).
    NewPageBackground();

protected:
    void onRemoved() override;
};
