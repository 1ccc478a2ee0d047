/*
 * Receives the mouse events of the scene and hands them, in item coordinates, to the attached
 * TouchArea while that exists.
 */
#include "TouchAreaItem.h"

#include "TouchArea.h"

#include <QMouseEvent>

TouchAreaItem::TouchAreaItem()
{
    setAcceptedMouseButtons(Qt::LeftButton);
}

void TouchAreaItem::mousePressEvent(QMouseEvent* event)
{
    if (!m_area || !m_area->isActive() || !m_area->isVisible()) {
        // An ignored press goes on to the items beneath.
        event->ignore();
        return;
    }
    event->accept();
    m_area->handlePress(event->position());
}

void TouchAreaItem::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_area)
        return;
    const QPointF p = event->position();
    m_area->handleRelease(p, contains(p));
}

void TouchAreaItem::mouseUngrabEvent() {}
