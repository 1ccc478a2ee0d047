/*
 * Passes the stage's size on, once at the call and again on each resize: trackStageSize() writes
 * it to the global pixel sizes, follow() hands it to a layer in design units.
 */
#include "StageFill.h"

#include "display/Stage.h"
#include "static/GlobalConstant.h"

#include <cmath>

void StageFill::trackStageSize(Stage* stage)
{
    auto take = [stage] {
        GlobalConstant::myStageWidth = stage->stageWidth();
        GlobalConstant::myStageHeight = stage->stageHeight();
    };
    take();
    QObject::connect(stage, &Stage::resized, stage, take);
}

void StageFill::follow(Node* layer, std::function<void(QSizeF)> fit)
{
    // Must come before the connection, which moves `fit` away.
    fit(designSize());
    if (Stage* stage = Stage::instance())
        QObject::connect(stage, &Stage::resized, layer->lifetime().object(),
                         [fit = std::move(fit)] { fit(designSize()); });
}

QSizeF StageFill::designSize()
{
    // A scale not above zero counts as 1, which avoids a division by zero.
    const double scale = GlobalConstant::myScale > 0 ? GlobalConstant::myScale : 1;
    const Stage* stage = Stage::instance();
    const QSize px = stage ? stage->size() : QSize(GlobalConstant::myStageWidth, GlobalConstant::myStageHeight);
    // At scale 0.75, 1000 pixels become 1334 units.
    return {std::ceil(px.width() / scale), std::ceil(px.height() / scale)};
}
