/*
 * Takes mouse presses of any button and ends them here, double clicks included.
 */
#include "SwallowItem.h"

#include <QMouseEvent>

SwallowItem::SwallowItem()
{
    setAcceptedMouseButtons(Qt::AllButtons);
}

void SwallowItem::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void SwallowItem::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}
