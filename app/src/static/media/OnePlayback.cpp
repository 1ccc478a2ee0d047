/*
 * Keeps one app-wide pair of owner and stop callback, so that a new owner's begin() runs the
 * previous owner's stop before it takes the slot.
 */
#include "OnePlayback.h"

#include <utility>

void OnePlayback::begin(QObject* owner, std::function<void()> stop)
{
    if (s_owner && s_owner != owner) {
        // Cleared first: the stop it runs may end() itself.
        const std::function<void()> before = std::exchange(s_stop, {});
        s_owner = nullptr;
        if (before)
            before();
    }
    // The same owner beginning again only replaces its stop; the old one is not run.
    s_owner = owner;
    s_stop = std::move(stop);
}

void OnePlayback::end(const QObject* owner)
{
    if (!owner || s_owner != owner)
        return;
    s_owner = nullptr;
    s_stop = {};
}

bool OnePlayback::isPlaying(const QObject* owner)
{
    return owner && s_owner == owner;
}
