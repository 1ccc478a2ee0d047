#pragma once

#include "Scheduler.h"

#include <QMap>

#include <utility>

// The frame-tick listeners of a scheduler. A listener whose context is over is
// dropped; listeners added or removed during a tick are honoured at once.
class FrameListeners {
public:
    void add(quint64 id, Lifetime context, Scheduler::Callback fn);
    void remove(quint64 id) { m_listeners.remove(id); }
    // A dropped callback may own a subscription that unsubscribes from here.
    void clear() { const auto dropped = std::exchange(m_listeners, {}); }
    [[nodiscard]] bool contains(quint64 id) const;
    [[nodiscard]] bool isEmpty() const { return m_listeners.isEmpty(); }
    void tick();

private:
    struct Listener {
        Lifetime context;
        Scheduler::Callback fn;
    };
    QMap<quint64, Listener> m_listeners;
};
