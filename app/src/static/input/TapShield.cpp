/*
 * Puts a touch area over a screen rectangle, as a child of the stage, and takes it away again by a
 * timed call.
 */
#include "TapShield.h"

#include "display/Stage.h"
#include "static/GlobalConstant.h"
#include "time/Scheduler.h"

#include <QGuiApplication>
#include <QStyleHints>

void TapShield::cover(QRectF screenRect)
{
    if (Stage* stage = Stage::instance())
        new TapShield(screenRect, stage);
}

QRectF TapShield::spotOf(const Node* node)
{
    return {node->mapToScreen(node->localBounds().topLeft()), node->mapToScreen(node->localBounds().bottomRight())};
}

TapShield::TapShield(QRectF screenRect, Node* stage) : TouchArea(0, 0, stage)
{
    // A second tap may land a little off the first, as Qt's double click allows.
    const double margin = GlobalConstant::myMoveArea * GlobalConstant::myScale;
    // With a margin of 10, a spot of 100 by 40 becomes 120 by 60, still centred on the button.
    const QRectF spot = screenRect.adjusted(-margin, -margin, margin, margin);
    setPos(spot.x(), spot.y());
    setSize(spot.width(), spot.height());
    m_expiry = Scheduler::instance()->callLater(QGuiApplication::styleHints()->mouseDoubleClickInterval(), lifetime(),
                                                [this] { removeFromParent(); });
}
