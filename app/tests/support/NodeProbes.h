#pragma once

#include "display/Node.h"
#include "static/GlobalConstant.h"

#include <QList>

// The y of each node in `nodes`, in order.
QList<double> ysOf(const auto& nodes)
{
    QList<double> ys;
    for (const Node* node : nodes)
        ys.append(node->y());
    return ys;
}

// The windows of type T put right on the stage (overlays, toasts, dialogs) and not yet released.
template <typename T> QList<T*> onStage()
{
    QList<T*> found;
    if (GlobalConstant::myStage)
        for (Node* child : GlobalConstant::myStage->children())
            if (auto* t = qobject_cast<T*>(child); t && !t->isReleased())
                found.append(t);
    return found;
}
