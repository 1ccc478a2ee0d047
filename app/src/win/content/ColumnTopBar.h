#pragma once

#include "display/Node.h"

class Frames;
class TouchArea;

// The bar over the column's lists: one button per post kind and the marker
// under the chosen one (frame 1 blogs, 2 sounds, 3 videos).
class ColumnTopBar : public Node {
    Q_OBJECT
public:
    static constexpr double HEIGHT = 88;

    // Goes on top of `column` and registers itself in GlobalConstant::myColumnTopBar.
    explicit ColumnTopBar(Node* column);

    // Shows marker frame `id` (1 to 3); other ids change nothing.
    void setSelectBn(int id);

    TouchArea* blogBn = nullptr;
    TouchArea* soundBn = nullptr;
    TouchArea* videoBn = nullptr;
    Frames* selectBn = nullptr;

protected:
    void onRemoved() override;

private:
    TouchArea* makeButton(const QString& caption, int index);
    void choose(int marker, int list);
};
