#pragma once

#include <QObject>
#include <QPointer>

#include <utility>

class Node;

// The lifetime a later callback is tied to: a reply, a timer tick, a tween's
// end, a signal, a picker's or player's result runs only while it lives.
// A window passes its Node::lifetime(), which ends the moment the node is
// released; other owners pass themselves. A node itself is refused, since it
// outlives its release until deleteLater.
//
// Adapters that call back later take a Lifetime next to the callback and
// either wrap the callback with guard() or connect their signal to object().
class Lifetime {
public:
    // Tied to `object`; a null object gives a lifetime that is already over.
    Lifetime(const QObject* object) : m_object(object) {}
    // A node lives on after its release: pass node->lifetime() instead.
    Lifetime(const Node* node) = delete;
    // A lifetime already over: callbacks tied to it never run.
    [[nodiscard]] static Lifetime ended() { return Lifetime(static_cast<const QObject*>(nullptr)); }

    [[nodiscard]] bool isAlive() const { return !m_object.isNull(); }
    // The context object for a signal connection; null once the lifetime is over.
    [[nodiscard]] const QObject* object() const { return m_object.data(); }

    // Returns `fn` wrapped so that calling it does nothing once this lifetime is over.
    template <typename F> [[nodiscard]] auto guard(F fn) const
    {
        return [life = *this, fn = std::move(fn)](auto&&... args) {
            if (life.isAlive())
                fn(std::forward<decltype(args)>(args)...);
        };
    }

private:
    QPointer<const QObject> m_object;
};
