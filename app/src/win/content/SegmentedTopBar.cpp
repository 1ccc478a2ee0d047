/*
 * Draws a band across the page with its lower edge and prepares one marker per button as a frame
 * of selectBn; subclasses then put the buttons on top with addButton(). Button indexes start at 0
 * but frames at 1, so a tap on button `index` shows frame `index + 1` before its callback runs.
 * Positions derive from the stored Layout through band() and buttonWidth(), which keeps markers,
 * captions and touch areas aligned.
 */
#include "SegmentedTopBar.h"

#include "display/Frames.h"
#include "display/Label.h"
#include "display/Rect.h"
#include "display/TouchArea.h"
#include "static/GlobalConstant.h"
#include "static/input/TapTest.h"
#include "static/theme/Theme.h"

namespace {
constexpr double MARKER_HEIGHT = 6;
constexpr int SHADOW_STEPS = 4;
} // namespace

SegmentedTopBar::SegmentedTopBar(Node* parent, WindowSlot<Node>& registry, const Layout& layout)
    : Node(parent), m_layout(layout)
{
    registry = this;
    new Rect(GlobalConstant::MAIN_WIDTH, band(), Theme::Card, this);
    if (layout.edge == Edge::Line) {
        auto* line = new Rect(GlobalConstant::MAIN_WIDTH, 1, Theme::Line, this);
        line->setY(band() - 1);
    } else {
        for (int step = 0; step < SHADOW_STEPS; ++step) {
            // Four strips of 2.5 each fill the 10 of SHADOW, their alpha falling 18, 14, 10, 6
            // from the band downwards.
            auto* shade =
                new Rect(GlobalConstant::MAIN_WIDTH, SHADOW / SHADOW_STEPS, QColor(0, 0, 0, 18 - 4 * step), this);
            shade->setY(band() + step * SHADOW / SHADOW_STEPS);
        }
    }

    selectBn = new Frames(this);
    for (int index = 0; index < layout.buttons; ++index) {
        auto* marker = new Rect(layout.markerWidth, MARKER_HEIGHT, Theme::Brand);
        marker->setRadius(MARKER_HEIGHT / 2);
        // Centres the marker under its button: with buttons 400 wide and a marker of 160, it
        // starts 120 into the button.
        marker->setPos(buttonWidth() * index + (buttonWidth() - layout.markerWidth) / 2,
                       band() - MARKER_HEIGHT - layout.lift);
        selectBn->addFrame(marker);
    }
}

void SegmentedTopBar::setSelectBn(int id)
{
    selectBn->gotoFrame(id);
}

QRectF SegmentedTopBar::localBounds() const
{
    return QRectF(0, 0, GlobalConstant::MAIN_WIDTH, m_layout.height);
}

TouchArea* SegmentedTopBar::addButton(const QString& caption, int index, std::function<void()> open)
{
    auto* label = new Label(caption, Theme::FontBody, Theme::Text, this);
    label->setAlign(Label::Align::Center);
    label->setWrapWidth(buttonWidth());
    label->setPos(buttonWidth() * index, (band() - label->textHeight()) / 2 - m_layout.lift);
    auto* button = new TouchArea(buttonWidth(), band(), this);
    button->setX(buttonWidth() * index);
    new TapTest(
        button,
        [this, index, open = std::move(open)] {
            setSelectBn(index + 1);
            open();
        },
        TapTest::Rule::Button);
    m_buttons.append(button);
    return button;
}

void SegmentedTopBar::onRemoved()
{
    // The tap handlers capture this bar, so its buttons stop taking presses once it is removed.
    for (TouchArea* button : std::as_const(m_buttons)) {
        button->onPress = {};
        button->setActive(false);
    }
}

double SegmentedTopBar::band() const
{
    // With a shadow edge the layout height includes the fringe: 90 leaves a band of 80. A line
    // lies inside the band, so nothing comes off.
    return m_layout.edge == Edge::Shadow ? m_layout.height - SHADOW : m_layout.height;
}

double SegmentedTopBar::buttonWidth() const
{
    return GlobalConstant::MAIN_WIDTH / double(m_layout.buttons);
}
