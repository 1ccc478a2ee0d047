#pragma once

#include "display/Node.h"

class Rect;

// The background that carries the consultation tab's two lists side by side.
class ReplayBg : public Node {
    Q_OBJECT
public:
    // `listHeight`: the lists' height, which mReplyBg takes.
    explicit ReplayBg(double listHeight, Node* parent = nullptr);

    Rect* mReplyBg;

protected:
    void onRemoved() override;
};
