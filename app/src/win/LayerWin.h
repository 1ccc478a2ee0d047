#pragma once

#include "display/Node.h"

#include <QPointer>

// A layer of the main frame holding windows that close by sliding out to
// the right while fading.
class LayerWin : public Node {
    Q_OBJECT
public:
    static constexpr int CLOSE_MS = 200;

    // Slides `mc` out and fades it, then removes it from the layer. A window
    // that is not in the layer is left alone. Closing a window that is still
    // sliding starts its slide again; it is removed once.
    void clearWin(Node* mc);

    // The window being closed.
    QPointer<Node> childMC;

protected:
    LayerWin() = default;
    // Runs once a closed window has been removed.
    virtual void onWinCleared() {}
    void onRemoved() override;
};
