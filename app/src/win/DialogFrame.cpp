/*
 * Builds the common dialog around a box node supplied by the subclass, and runs it from showing to
 * answer. The origin of the dialog is its centre, so the dim background, card and buttons are
 * placed at negative and positive offsets from it, and placeAtScreenCentre then scales and moves
 * the whole. showOn adds the dialog to its parent and takes the key focus; the removed signal
 * gives the focus back. The buttons' taps are wired by the subclass, which passes its callback to
 * answer.
 */
#include "DialogFrame.h"

#include "display/Label.h"
#include "display/Rect.h"
#include "display/TouchArea.h"
#include "static/GlobalConstant.h"
#include "static/input/TapShield.h"
#include "static/theme/Theme.h"
#include "static/widgets/StageFill.h"

#include <QQuickWindow>

#include <algorithm>
#include <cmath>

namespace {
constexpr double WIDE_TEXT = 450;
constexpr double TEXT_ABOVE_CENTRE = 50;
} // namespace

DialogFrame::DialogFrame(Node* box, Buttons buttons, double boxHeight, const Captions& captions)
{
    // The dialog is scaled by myScale, so the stage height is divided by it first: a stage 1280
    // high at scale 2 needs a background of 640, running from -320 to 320.
    const double screenH = GlobalConstant::myStageHeight / GlobalConstant::myScale;
    // The background's art is centred on the dialog's origin.
    auto* dim = new Rect(GlobalConstant::MAIN_WIDTH, screenH, Theme::Dim, this);
    dim->setPos(-GlobalConstant::MAIN_WIDTH / 2.0, -screenH / 2);
    dim->swallowTouches();
    m_background = dim;
    addChild(box);
    buildBox(box, buttons, boxHeight, captions);
    placeAtScreenCentre();
    // On a new stage size the background is resized around the origin, then the dialog's own scale
    // and position are renewed; the box needs no change, being laid out around the origin too.
    StageFill::follow(dim, [this, dim](QSizeF size) {
        dim->setSize(size.width(), size.height());
        dim->setPos(-size.width() / 2, -size.height() / 2);
        placeAtScreenCentre();
    });
}

void DialogFrame::placeAtScreenCentre()
{
    setScale(GlobalConstant::myScale);
    setPos(GlobalConstant::myStageWidth / 2.0, GlobalConstant::myStageHeight / 2.0);
}

void DialogFrame::buildBox(Node* box, Buttons buttons, double boxHeight, const Captions& captions)
{
    auto* card = new Rect(BOX_WIDTH, boxHeight, Theme::Card);
    // Index 0 puts the card beneath whatever the box already holds.
    box->addChildAt(card, 0);
    card->setRadius(Theme::Radius * 1.5);
    card->setPos(-BOX_WIDTH / 2, -boxHeight / 2);
    // With the standard box of 380 the buttons start at 190 - 96 = 94 and end at the card's lower
    // edge, 190.
    const double buttonsY = boxHeight / 2 - BUTTON_HEIGHT;
    auto* rule = new Rect(BOX_WIDTH, 1, Theme::Line, box);
    rule->setPos(-BOX_WIDTH / 2, buttonsY);
    if (buttons == Buttons::OkAndCancel) {
        auto* divider = new Rect(1, BUTTON_HEIGHT, Theme::Line, box);
        divider->setPos(0, buttonsY);
        m_cancel = makeButton(box, captions.cancel, -BOX_WIDTH / 2, buttonsY, BOX_WIDTH / 2, false);
        m_ok = makeButton(box, captions.ok, 0, buttonsY, BOX_WIDTH / 2, true);
    } else {
        m_ok = makeButton(box, captions.ok, -BOX_WIDTH / 2, buttonsY, BOX_WIDTH, true);
    }
}

TouchArea* DialogFrame::makeButton(Node* box, const QString& text, double x, double y, double width, bool primary)
{
    auto* area = new TouchArea(width, BUTTON_HEIGHT, box);
    area->setPos(x, y);
    auto* label = new Label(text, Theme::FontTitle, primary ? Theme::Brand : Theme::TextMuted, area);
    label->setBold(primary);
    label->setPos((width - label->textWidth()) / 2, (BUTTON_HEIGHT - label->textHeight()) / 2);
    return area;
}

void DialogFrame::setButtonsActive(bool on)
{
    if (m_ok)
        m_ok->setActive(on);
    if (m_cancel)
        m_cancel->setActive(on);
}

void DialogFrame::showOn(Node* parent)
{
    setButtonsActive(true);
    parent->addChild(this);
    takeKeys();
}

// Must run after addChild: until the dialog is in a scene its item has no window, and the focus is
// left alone.
void DialogFrame::takeKeys()
{
    QQuickWindow* window = item()->window();
    if (!window)
        return;
    // Read before the focus is forced, or the dialog would remember itself.
    m_focusBefore = window->activeFocusItem();
    // A key the dialog's own item does not take goes up to the items above it, never to a field under it.
    item()->forceActiveFocus();
    connect(this, &Node::removed, this, &DialogFrame::giveKeysBack);
}

void DialogFrame::giveKeysBack()
{
    QQuickItem* before = m_focusBefore;
    if (!before || !before->window() || !before->isVisible())
        return;
    // Leaving the scene, the dialog left the keys to the window's root; another dialog that took them keeps them.
    const QQuickItem* now = before->window()->activeFocusItem();
    if (now && now != before->window()->contentItem())
        return;
    before->forceActiveFocus();
}

// The buttons' spots are covered before the callback runs, because the callback may itself take
// the dialog down. An empty callback just closes the dialog.
void DialogFrame::answer(const Callback& callback)
{
    // The answering tap's second half (a double tap) must not reach what the dialog covered.
    for (const TouchArea* button : {m_ok, m_cancel})
        if (button && !isReleased())
            TapShield::cover(TapShield::spotOf(button));
    if (callback)
        callback();
    removeFromParent();
}

Label* DialogFrame::layoutMessage(Node* parent, const QString& msg, double wrapWidth, double fontSize,
                                  const QColor& color, double maxHeight)
{
    auto* label = new Label({}, fontSize, color, parent);
    label->setLineSpacing(0);
    label->setWrapWidth(wrapWidth);
    label->setServerKind(ServerText::Kind::Notice);
    // Whole lines only, and at least one: 240 units at a line height of 50 give 4 lines.
    label->setMaxLines(std::max(1, int(maxHeight / label->lineHeight())));
    label->setText(msg);
    // Rounded up so that the narrower wrap width set below does not break a line that just fitted.
    const double w = std::ceil(label->textWidth());
    const double h = std::ceil(label->textHeight());
    label->setAlign(w > WIDE_TEXT ? Label::Align::Left : Label::Align::Center);
    // The laid-out text is shown at its own size, its centre 50 units above the box's.
    label->setWrapWidth(std::max(w, 1.0));
    // A text of 400 by 100 goes to (-200, -100) and so spans -100 to 0 vertically, its centre at
    // -50.
    label->setPos(-std::ceil(w / 2), -std::ceil(h / 2) - TEXT_ABOVE_CENTRE);
    return label;
}
