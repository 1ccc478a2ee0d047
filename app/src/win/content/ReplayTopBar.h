#pragma once

#include "SegmentedTopBar.h"

// The two buttons over the consultation tab's lists, with the highlight under
// the one whose list shows: frame 1 the patient list, frame 2 the tab list.
// The lists run on under the bar's lower fringe, a shadow over them.
class ReplayTopBar : public SegmentedTopBar {
    Q_OBJECT
public:
    static constexpr double HEIGHT = 90;

    // Registers itself in GlobalConstant::myReplyTopBar.
    explicit ReplayTopBar(Node* parent = nullptr);

    TouchArea* perAdvisory;
    TouchArea* qSquare;

protected:
    void onRemoved() override;
};
