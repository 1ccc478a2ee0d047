/*
 * Makes the window's content item the root of the node tree and watches the window's input from an
 * event filter. Touch and mouse events both update m_pointer and end in dispatch(), which calls
 * either the move or the release listeners. Frame listeners are kept apart in m_beforeFrame but
 * draw their ids from the same counter, so one id serves unsubscribe() for both.
 */
#include "Stage.h"

#include "Accessibility.h"
#include "KeyboardNavigator.h"
#include "QuickPrimitives.h"
#include "WheelRouter.h"

#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTouchEvent>

namespace {
Stage* g_stage = nullptr;
}

Stage::Stage(QQuickWindow* window) : Node(window->contentItem(), nullptr), m_window(window)
{
    borrowItem();
    g_stage = this;
    window->installEventFilter(this);
    new WheelRouter(this, window);
    Accessibility::install();
    new KeyboardNavigator(this, window);
    // Qt emits this on the interface thread before the scene is synchronized for rendering, so
    // what the listeners change still shows in this frame.
    connect(window, &QQuickWindow::afterAnimating, this, [this] { m_beforeFrame.tick(); });
    // Width and height report separately, so one resize can emit resized() twice.
    connect(window, &QWindow::widthChanged, this, [this] { emit resized(size()); });
    connect(window, &QWindow::heightChanged, this, [this] { emit resized(size()); });
}

Stage::~Stage()
{
    // A stage made later may already have taken the pointer over.
    if (g_stage == this)
        g_stage = nullptr;
    // Done while the listener lists still exist, so a child that unsubscribes as it goes still
    // finds them.
    removeChildren();
}

Stage* Stage::instance()
{
    return g_stage;
}

QQmlEngine* Stage::engine()
{
    return QuickPrimitives::engine();
}

QSize Stage::size() const
{
    return m_window->size();
}

Subscription Stage::addReleaseListener(Lifetime context, PointerListener fn)
{
    m_listeners.append({m_nextId, std::move(context), std::move(fn), true});
    return Subscription(this, this, m_nextId++);
}

Subscription Stage::addMoveListener(Lifetime context, PointerListener fn)
{
    m_listeners.append({m_nextId, std::move(context), std::move(fn), false});
    return Subscription(this, this, m_nextId++);
}

Subscription Stage::addBeforeFrameListener(Lifetime context, std::function<void()> fn)
{
    m_beforeFrame.add(m_nextId, std::move(context), std::move(fn));
    return Subscription(this, this, m_nextId++);
}

void Stage::unsubscribe(quint64 id)
{
    m_listeners.removeIf([id](const Listener& l) { return l.id == id; });
    m_beforeFrame.remove(id);
}

bool Stage::isSubscribed(quint64 id) const
{
    // A listener whose context has died counts as gone, even before dispatch() drops it.
    return std::any_of(m_listeners.cbegin(), m_listeners.cend(),
                       [id](const Listener& l) { return l.id == id && l.context.isAlive(); }) ||
           m_beforeFrame.contains(id);
}

bool Stage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        onTouch(static_cast<QTouchEvent*>(event));
        break;
    case QEvent::TouchCancel:
        // The system took the touch away (a call, the notification shade):
        // whoever follows the finger must finish as on a release.
        dispatch(true, m_pointer);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        onMouse(static_cast<QMouseEvent*>(event));
        break;
    default:
        break;
    }
    // The stage only watches: the event goes on to the items.
    return false;
}

void Stage::onTouch(QTouchEvent* event)
{
    // On a phone the window gets touches; Qt Quick makes mouse events of them
    // for the items only, so the stage follows the first finger itself.
    if (event->points().isEmpty())
        return;
    m_pointer = event->points().first().scenePosition();
    m_touchSeen = true;
    // A press only records the position, as there are no press listeners. With several fingers
    // down, TouchEnd comes when the last one lifts.
    if (event->type() != QEvent::TouchBegin)
        dispatch(event->type() == QEvent::TouchEnd, m_pointer);
}

void Stage::onMouse(QMouseEvent* event)
{
    // A mouse event made from a touch repeats what onTouch() has reported.
    if (event->source() != Qt::MouseEventNotSynthesized && m_touchSeen)
        return;
    m_pointer = event->scenePosition();
    if (event->type() != QEvent::MouseButtonPress)
        dispatch(event->type() == QEvent::MouseButtonRelease, m_pointer);
}

void Stage::dispatch(bool release, QPointF p)
{
    // Listeners may add or remove listeners while they run; call a snapshot.
    const QList<Listener> snapshot = m_listeners;
    for (const Listener& l : snapshot) {
        if (l.release != release)
            continue;
        // Checked against the live list: if one listener removes another that is later in the
        // snapshot, that one must not be called any more.
        const bool stillThere =
            std::any_of(m_listeners.cbegin(), m_listeners.cend(), [&](const Listener& x) { return x.id == l.id; });
        if (!stillThere)
            continue;
        if (!l.context.isAlive()) {
            unsubscribe(l.id);
            continue;
        }
        l.fn(p);
    }
}
