#pragma once

#include "time/Lifetime.h"

#include <cstddef>
#include <type_traits>

class Node;

// A registry member: names a window until the window is released. Assigning a
// window ties the slot to that window's lifetime(), so the slot reads empty
// from the window's release on, though the window is deleted only later;
// assigning another window (or nullptr) drops the tie to the one before.
// Reads like the pointer it holds.
template <typename T> class WindowSlot {
public:
    WindowSlot() = default;

    // `window` is a node: the slot's type itself or a node that also is a T.
    template <typename W> WindowSlot& operator=(W* window)
    {
        static_assert(std::is_base_of_v<Node, W>, "a window slot holds nodes");
        m_window = window;
        m_life = window ? window->lifetime() : Lifetime::ended();
        return *this;
    }
    WindowSlot& operator=(std::nullptr_t)
    {
        m_window = nullptr;
        m_life = Lifetime::ended();
        return *this;
    }

    [[nodiscard]] T* data() const { return m_life.isAlive() ? m_window : nullptr; }
    [[nodiscard]] bool isNull() const { return !data(); }
    operator T*() const { return data(); }
    T* operator->() const { return data(); }
    T& operator*() const { return *data(); }

private:
    T* m_window = nullptr;
    Lifetime m_life = Lifetime::ended();
};
