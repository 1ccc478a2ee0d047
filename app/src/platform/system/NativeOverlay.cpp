#include "NativeOverlay.h"

#include "display/Stage.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace {
// Nodes are stacked by child order at z 0; this keeps native views above all of them.
constexpr double FloatingZ = 1e6;
} // namespace

void NativeOverlay::attach(QQuickItem* item)
{
    Stage* stage = Stage::instance();
    if (!stage)
        return;
    item->setParentItem(stage->window()->contentItem());
    item->setZ(FloatingZ);
}
