#pragma once

#include "display/Node.h"
#include "display/WindowSlot.h"

#include <functional>

class Frames;
class TouchArea;

// A bar of equal buttons across the page with a marker under the chosen one:
// frame n of selectBn lies under button n.
class SegmentedTopBar : public Node {
    Q_OBJECT
public:
    // How the bar's lower edge looks: a hairline, or a fading shadow over the
    // lists that run on under it.
    enum class Edge { Line, Shadow };

    struct Layout {
        int buttons;
        double height; // the whole bar, edge included
        Edge edge;
        double markerWidth;
        double lift; // how far marker and captions sit above the band's foot
    };

    static constexpr double SHADOW = 10;

    // Shows marker frame `id` (1 to the number of buttons); other ids change nothing.
    void setSelectBn(int id);

    Frames* selectBn = nullptr;

    [[nodiscard]] QRectF localBounds() const override;

protected:
    // Draws the band and the markers and registers the bar in `registry`
    // (which reads empty once the bar is removed).
    SegmentedTopBar(Node* parent, WindowSlot<Node>& registry, const Layout& layout);

    // Adds button `index` with its caption; a tap shows marker `index + 1`
    // and then runs `open`.
    TouchArea* addButton(const QString& caption, int index, std::function<void()> open);

    void onRemoved() override;

private:
    [[nodiscard]] double band() const;
    [[nodiscard]] double buttonWidth() const;

    Layout m_layout;
    QList<TouchArea*> m_buttons;
};
