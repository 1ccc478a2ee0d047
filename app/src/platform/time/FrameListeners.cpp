#include "FrameListeners.h"

int FrameListeners::add(int id, QObject* owner, Scheduler::Callback fn)
{
    m_listeners.insert(id, {owner, std::move(fn)});
    return id;
}

void FrameListeners::tick()
{
    const QList<int> ids = m_listeners.keys();
    for (int id : ids) {
        auto it = m_listeners.find(id);
        if (it == m_listeners.end())
            continue;
        if (!it->owner) {
            m_listeners.erase(it);
            continue;
        }
        const Scheduler::Callback fn = it->fn;
        fn();
    }
}
