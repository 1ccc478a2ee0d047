#pragma once

#include "display/Node.h"

class Rect;

// The content node of a scrolled list. Its first child is a transparent
// rectangle MAIN_WIDTH wide and as high as the mask: the whole visible area
// takes touches and the content is never shorter than its mask. Rows are
// added after it; clear() removes every row and keeps the rectangle.
class ListContent : public Node {
    Q_OBJECT
public:
    explicit ListContent(double maskHeight, Node* parent = nullptr);

    Rect* touchBackground() const { return m_background; }
    void clear();

private:
    Rect* m_background;
};
