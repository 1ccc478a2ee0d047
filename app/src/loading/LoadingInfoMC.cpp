/*
 * Builds the overlay when constructed: a touch blocker that follows the stage's size, and above it
 * a centred box holding a ring of twelve dots. A frame listener then turns the ring from the time
 * elapsed since construction. All lengths are design units, because the node itself carries the
 * stage scale.
 */
#include "LoadingInfoMC.h"

#include "display/Accessibility.h"
#include "display/Rect.h"
#include "display/Stage.h"
#include "display/TouchArea.h"
#include "static/GlobalConstant.h"
#include "static/theme/Theme.h"
#include "static/widgets/StageFill.h"
#include "time/Scheduler.h"

#include <QtMath>

namespace {
constexpr int DotCount = 12;
constexpr double DotSize = 12;
constexpr double RingRadius = 32;
} // namespace

LoadingInfoMC::LoadingInfoMC() : Node(GlobalConstant::myStage.data())
{
    setScale(GlobalConstant::myScale);
    setPos(0, 0);

    // The node is scaled, so the pixel height is divided back into design units: 1800 pixels at a
    // scale of 1.5 are 1200 units.
    const double screenHeight = GlobalConstant::myStageHeight / GlobalConstant::myScale;
    m_blocker = new TouchArea(GlobalConstant::MAIN_WIDTH, screenHeight, this);
    StageFill::follow(this, [this](QSizeF size) { m_blocker->setSize(size.width(), size.height()); });
    // It holds touches while loading; no control.
    Accessibility::setRole(m_blocker, Accessibility::Role::Hidden);

    buildIcon();
    mIcon->setPos((GlobalConstant::MAIN_WIDTH - mIcon->width()) / 2, (screenHeight - mIcon->height()) / 2);

    m_startedAt = Scheduler::instance()->now();
    m_spinning = Scheduler::instance()->addFrameListener(lifetime(), [this] { spin(); });
}

void LoadingInfoMC::buildIcon()
{
    mIcon = new Node(this);
    auto* box = new Rect(ICON_SIZE, ICON_SIZE, Theme::Toast, mIcon);
    box->setRadius(Theme::Radius);

    // The dots sit around the spinner's origin, so turning it turns the ring in place.
    m_spinner = new Node(mIcon);
    m_spinner->setPos(ICON_SIZE / 2, ICON_SIZE / 2);
    // Dot 0 sits at the top and the others follow clockwise; dot 3 is at 90 degrees, with its
    // corner at (26, -6). Half a dot is subtracted because a position names the corner, not the
    // centre.
    for (int i = 0; i < DotCount; ++i) {
        const double angle = 2 * M_PI * i / DotCount;
        auto* dot = new Rect(DotSize, DotSize, Theme::TextOnBrand, m_spinner);
        dot->setRadius(DotSize / 2);
        dot->setPos(RingRadius * std::sin(angle) - DotSize / 2, -RingRadius * std::cos(angle) - DotSize / 2);
        // The tail fades behind the leading dot.
        dot->setAlpha(0.2 + 0.8 * (i + 1) / DotCount);
    }
}

void LoadingInfoMC::spin()
{
    const qint64 elapsed = Scheduler::instance()->now() - m_startedAt;
    // The angle comes from the clock and not from a count of frames, so late frames don't slow the
    // turn: 1250 ms leaves 250 of 1000, which is 90 degrees.
    m_spinner->setRotation(360.0 * double(elapsed % TURN_MS) / double(TURN_MS));
}

void LoadingInfoMC::onRemoved()
{
    setAlpha(0);
    removeChildren();
}
