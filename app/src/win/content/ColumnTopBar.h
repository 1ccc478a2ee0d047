#pragma once

#include "SegmentedTopBar.h"

// The bar over the column's lists: one button per post kind and the marker
// under the chosen one (frame 1 blogs, 2 sounds, 3 videos).
class ColumnTopBar : public SegmentedTopBar {
    Q_OBJECT
public:
    static constexpr double HEIGHT = 88;

    // Goes on top of `column` and registers itself in GlobalConstant::myColumnTopBar.
    explicit ColumnTopBar(Node* column);

    TouchArea* blogBn = nullptr;
    TouchArea* soundBn = nullptr;
    TouchArea* videoBn = nullptr;

protected:
    void onRemoved() override;
};
