/*
 * Keeps frame callbacks in a map and runs them in ascending id order. Callbacks may change the map
 * while tick() is running, so tick() walks a copy of the ids and looks each one up again.
 */
#include "FrameListeners.h"

void FrameListeners::add(quint64 id, Lifetime context, Scheduler::Callback fn)
{
    m_listeners.insert(id, {std::move(context), std::move(fn)});
}

bool FrameListeners::contains(quint64 id) const
{
    const auto it = m_listeners.constFind(id);
    return it != m_listeners.cend() && it->context.isAlive();
}

void FrameListeners::tick()
{
    const QList<quint64> ids = m_listeners.keys();
    for (quint64 id : ids) {
        auto it = m_listeners.find(id);
        if (it == m_listeners.end())
            continue;
        if (!it->context.isAlive()) {
            m_listeners.erase(it);
            continue;
        }
        // Copied because the callback may remove its own entry, which would destroy the function
        // while it runs.
        const Scheduler::Callback fn = it->fn;
        fn();
    }
}
