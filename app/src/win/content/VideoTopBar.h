#pragma once

#include "SegmentedTopBar.h"

// The bar above the booking lists: one button per list and the marker under
// the chosen one (1 under the untreated list's button, 2 under the schedule's).
class VideoTopBar : public SegmentedTopBar {
    Q_OBJECT
public:
    static constexpr double HEIGHT = 88;

    // Registers itself in GlobalConstant::myVideoTopBar and goes into `parent`.
    explicit VideoTopBar(Node* parent);

    TouchArea* pendingBookingBn = nullptr;
    TouchArea* allBookingBn = nullptr;
};
