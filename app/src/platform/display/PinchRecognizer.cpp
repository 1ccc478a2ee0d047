/*
 * Filters the stage window's events and turns two-finger touches and Ctrl+wheel into onPinch and
 * onPinchEnd calls. A touch pinch lasts from touched() setting m_pinching until end() clears it,
 * while a wheel event reports change and end at once without touching that state. Touches are
 * passed on; a wheel event that was used is consumed.
 */
#include "PinchRecognizer.h"

#include "Node.h"
#include "Stage.h"

#include <QLineF>
#include <QQuickWindow>
#include <QTouchEvent>
#include <QWheelEvent>

#include <cmath>

PinchRecognizer::PinchRecognizer(Node* target) : QObject(target), m_target(target)
{
    // Without a stage at this moment no filter is installed, and a later stage is not picked up.
    if (Stage* stage = Stage::instance()) {
        m_window = stage->window();
        m_window->installEventFilter(this);
    }
}

PinchRecognizer::~PinchRecognizer()
{
    if (m_window)
        m_window->removeEventFilter(this);
}

bool PinchRecognizer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        touched(static_cast<QTouchEvent*>(event));
        return false;
    case QEvent::Wheel:
        return wheeled(static_cast<QWheelEvent*>(event));
    default:
        return false;
    }
}

void PinchRecognizer::touched(const QTouchEvent* event)
{
    QList<QPointF> down;
    for (const QEventPoint& point : event->points())
        if (point.state() != QEventPoint::Released)
            down.append(point.position());
    if (down.size() < 2 || event->type() == QEvent::TouchCancel) {
        end();
        return;
    }
    const QLineF span(down[0], down[1]);
    const QPointF centre = span.center();
    const double distance = span.length();
    if (!m_pinching) {
        // Tried again on each two-finger event until it succeeds, so a midpoint that moves into
        // the node later also starts a pinch. The starting event only sets the reference distance.
        m_pinching = distance > 0 && isOverTarget(centre);
        m_lastDistance = distance;
        return;
    }
    // A zero distance is never stored during a pinch, which keeps the division below valid.
    if (distance <= 0 || distance == m_lastDistance)
        return;
    // Fingers going from 100 to 150 and then to 120 pixels apart report 1.5 and 0.8, together 1.2.
    const double factor = distance / m_lastDistance;
    m_lastDistance = distance;
    if (onPinch)
        onPinch(factor, centre);
}

bool PinchRecognizer::wheeled(const QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier) || event->angleDelta().y() == 0)
        return false;
    const QPointF centre = event->position();
    if (!isOverTarget(centre))
        return false;
    // An angle of 120 gives 1.1, -120 about 0.91, and a half notch of 60 about 1.05.
    if (onPinch)
        onPinch(std::pow(WHEEL_STEP, event->angleDelta().y() / 120.0), centre);
    if (onPinchEnd)
        onPinchEnd();
    return true;
}

bool PinchRecognizer::isOverTarget(QPointF stagePos) const
{
    if (!m_target || m_target->isReleased())
        return false;
    // A hidden node on the way up, or a chain that does not end at the current stage, rules the
    // target out.
    const Node* root = m_target;
    for (; root->parentNode(); root = root->parentNode())
        if (!root->isVisible())
            return false;
    if (root != Stage::instance())
        return false;
    return m_target->localBounds().contains(m_target->mapFromScreen(stagePos));
}

void PinchRecognizer::end()
{
    if (!m_pinching)
        return;
    // Cleared before the callback, so isPinching() is already false there.
    m_pinching = false;
    if (onPinchEnd)
        onPinchEnd();
}
