#pragma once

#include "display/Node.h"

class Frames;
class Label;
class TouchArea;

// The two buttons over the consultation tab's lists, with the highlight under
// the one whose list shows: frame 1 the patient list, frame 2 the tab list.
class ReplayTopBar : public Node {
    Q_OBJECT
public:
    static constexpr double HEIGHT = 90;
    // The lists run on under the bar's lower fringe, a shadow over them.
    static constexpr double FRINGE = 10;
    static constexpr double BAND = HEIGHT - FRINGE;

    // Registers itself in GlobalConstant::myReplyTopBar.
    explicit ReplayTopBar(Node* parent = nullptr);

    // Moves the highlight to frame `id` (1 or 2); other ids change nothing.
    void setSelectBn(unsigned id);

    TouchArea* perAdvisory;
    TouchArea* qSquare;
    Frames* selectBn;

    [[nodiscard]] QRectF localBounds() const override;

protected:
    void onRemoved() override;

private:
    TouchArea* addButton(const QString& caption, int index);
    void select(unsigned frame, int list);
};
