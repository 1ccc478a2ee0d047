#pragma once

#include "display/Node.h"

class Frames;
class TouchArea;

// The bar above the booking lists: one button per list and the marker under
// the chosen one.
class VideoTopBar : public Node {
    Q_OBJECT
public:
    static constexpr double HEIGHT = 88;

    // Registers itself in GlobalConstant::myVideoTopBar and goes into `parent`.
    explicit VideoTopBar(Node* parent);

    // Shows marker `n`: 1 under the untreated list's button, 2 under the schedule's.
    void setSelectBn(int n);

    TouchArea* pendingBookingBn = nullptr;
    TouchArea* allBookingBn = nullptr;
    Frames* selectBn = nullptr;

protected:
    void onRemoved() override;

private:
    TouchArea* makeButton(const QString& caption, int index);
    void choose(int marker, int list);
};
