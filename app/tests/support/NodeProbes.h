#pragma once

#include "display/Node.h"

#include <QList>

// The y of each node in `nodes`, in order.
QList<double> ysOf(const auto& nodes)
{
    QList<double> ys;
    for (const Node* node : nodes)
        ys.append(node->y());
    return ys;
}
