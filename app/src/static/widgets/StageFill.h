#pragma once

#include <QSizeF>

#include <functional>

class Node;
class Stage;

// Keeps full-screen layers as large as the stage. The window's final size can
// come after the first windows are built (a window manager answers late under
// a scale factor on X11), so a size read once at construction can leave a
// band of the screen uncovered and live.
class StageFill {
public:
    StageFill() = delete;

    // Keeps GlobalConstant's stage size (myStageWidth, myStageHeight) to the
    // stage's, now and after every resize, for the windows built later. The
    // scale stays: what is laid out keeps its design units.
    static void trackStageSize(Stage* stage);
    // Calls `fit` with the stage's size in design units now and after every
    // resize, while `layer` lives.
    static void follow(Node* layer, std::function<void(QSizeF)> fit);
    // The stage's size in design units (whole units, rounded up, so that no pixel row stays bare).
    [[nodiscard]] static QSizeF designSize();
};
