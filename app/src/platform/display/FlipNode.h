#pragma once

#include "Node.h"

// A container turned about the horizontal axis through y = flipOriginY (in
// its own coordinates), like a card tipping over its top edge. The
// perspective is centred on x = flipOriginX.
class FlipNode : public Node {
    Q_OBJECT
public:
    explicit FlipNode(Node* parent = nullptr);

    // Degrees about the horizontal axis; 0 lies flat in the screen.
    double flip() const { return m_flip; }
    void setFlip(double degrees);
    void setFlipOrigin(double x, double y);
    double flipOriginX() const { return m_originX; }
    double flipOriginY() const { return m_originY; }

private:
    double m_flip = 0;
    double m_originX = 0;
    double m_originY = 0;
};
