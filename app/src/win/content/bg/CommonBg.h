#pragma once

#include "display/Node.h"

// The plain background of a tab page: the room between header and footer,
// placed at (0, 0) under the page's content.
class CommonBg : public Node {
    Q_OBJECT
public:
    explicit CommonBg(Node* parent = nullptr);

    // The page's room in design units, between header and footer.
    static double pageHeight();

protected:
    void onRemoved() override;
};
