/*
 * Plays a finger by sending left-button mouse events to the window at an item's centre. A tap
 * sends both at once; a hold keeps its area, key and point until release, releaseHold or cancel
 * ends it. A key other than 0 marks a hold as on.
 */
#include "KeyPointer.h"

#include "TouchArea.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>

#include <utility>

namespace {

QPointF sceneCentre(const QQuickItem* item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
}

} // namespace

void KeyPointer::tap(QQuickItem* item)
{
    const QPointF scene = sceneCentre(item);
    send(QEvent::MouseButtonPress, scene);
    send(QEvent::MouseButtonRelease, scene);
}

void KeyPointer::hold(TouchArea* area, int key)
{
    if (isHolding() || !area)
        return;
    m_held = area;
    m_key = key;
    // Kept because the area may move or be destroyed before the release.
    m_pressedAt = sceneCentre(area->item());
    send(QEvent::MouseButtonPress, m_pressedAt);
}

bool KeyPointer::release(int key)
{
    if (!isHolding() || key != m_key)
        return false;
    releaseHold();
    return true;
}

void KeyPointer::releaseHold()
{
    if (!isHolding())
        return;
    // Cleared before sending: handlers run inside send, and one that calls back here must find no
    // hold.
    m_key = 0;
    m_held = nullptr;
    send(QEvent::MouseButtonRelease, m_pressedAt);
}

bool KeyPointer::cancel()
{
    if (!isHolding())
        return false;
    m_key = 0;
    // The local pointer is guarded because onHoldCancel may destroy the area, hence the second
    // test below.
    const QPointer<TouchArea> area = std::exchange(m_held, nullptr);
    if (area && area->onHoldCancel)
        area->onHoldCancel();
    // The press's grab goes without a release reaching the area or the stage.
    if (area)
        area->item()->ungrabMouse();
    return true;
}

void KeyPointer::send(QEvent::Type type, QPointF scene)
{
    const QPointF global = m_window->mapToGlobal(scene);
    // Qt's `buttons` are those down after the event: the left one for a press, none for a release.
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, scene, scene, global, Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(m_window, &event);
}
