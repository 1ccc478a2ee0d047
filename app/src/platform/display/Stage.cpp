#include "Stage.h"

#include "QuickPrimitives.h"

#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>

namespace {
Stage* g_stage = nullptr;
}

Stage::Stage(QQuickWindow* window) : Node(window->contentItem(), nullptr), m_window(window)
{
    borrowItem();
    g_stage = this;
    window->installEventFilter(this);
}

Stage::~Stage()
{
    if (g_stage == this)
        g_stage = nullptr;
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

int Stage::addReleaseListener(QObject* owner, PointerListener fn)
{
    m_listeners.append({m_nextId, owner, std::move(fn), true});
    return m_nextId++;
}

int Stage::addMoveListener(QObject* owner, PointerListener fn)
{
    m_listeners.append({m_nextId, owner, std::move(fn), false});
    return m_nextId++;
}

void Stage::addBeforeFrameListener(QObject* owner, std::function<void()> fn)
{
    connect(m_window, &QQuickWindow::afterAnimating, owner, std::move(fn));
}

void Stage::removeListener(int id)
{
    m_listeners.removeIf([id](const Listener& l) { return l.id == id; });
}

bool Stage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_pointer = static_cast<QMouseEvent*>(event)->scenePosition();
        break;
    case QEvent::MouseMove:
        m_pointer = static_cast<QMouseEvent*>(event)->scenePosition();
        dispatch(false, m_pointer);
        break;
    case QEvent::MouseButtonRelease:
        m_pointer = static_cast<QMouseEvent*>(event)->scenePosition();
        dispatch(true, m_pointer);
        break;
    default:
        break;
    }
    return false;
}

void Stage::dispatch(bool release, QPointF p)
{
    // Listeners may add or remove listeners while they run; call a snapshot.
    const QList<Listener> snapshot = m_listeners;
    for (const Listener& l : snapshot) {
        if (l.release != release)
            continue;
        const bool stillThere = std::any_of(m_listeners.cbegin(), m_listeners.cend(),
                                            [&](const Listener& x) { return x.id == l.id; });
        if (!stillThere)
            continue;
        if (!l.owner) {
            removeListener(l.id);
            continue;
        }
        l.fn(p);
    }
}
