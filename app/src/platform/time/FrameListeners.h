#pragma once

#include "Scheduler.h"

#include <QMap>

// The frame-tick listeners of a scheduler. A listener whose owner is gone is
// dropped; listeners added or removed during a tick are honoured at once.
class FrameListeners {
public:
    int add(int id, QObject* owner, Scheduler::Callback fn);
    void remove(int id) { m_listeners.remove(id); }
    bool isEmpty() const { return m_listeners.isEmpty(); }
    void tick();

private:
    struct Listener {
        QPointer<QObject> owner;
        Scheduler::Callback fn;
    };
    QMap<int, Listener> m_listeners;
};
