#pragma once

#include "win/LayerWin.h"

// The layer of sub-screens of detail screens: inside the main frame at (0, 0),
// covering the header too.
class ThirdLayerWin : public LayerWin {
    Q_OBJECT
public:
    // Registers itself in GlobalConstant::myThirdWin and takes its place.
    ThirdLayerWin();
};
