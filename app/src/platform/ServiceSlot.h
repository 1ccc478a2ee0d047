#pragma once

#include <QtGlobal>

#include <utility>

// Where the one implementation of a platform service T is installed: main
// installs the real ones for its whole run, a test case its doubles for as
// long as the case lasts. An installation is scoped: when its handle goes,
// what was installed before it is back, so nothing leaks from one case into
// the next. Installations end in the reverse order of their start.
template <typename T> class ServiceSlot {
public:
    class [[nodiscard]] Installed {
    public:
        Installed() = default;
        Installed(Installed&& other) noexcept
            : m_slot(std::exchange(other.m_slot, nullptr)), m_service(other.m_service), m_previous(other.m_previous)
        {
        }
        // Ends what this handle held, then takes over `other`'s installation.
        // Given one made right over its own (m_x = T::slot.install(...)), it
        // holds the new one in its own place: ending it puts back what was
        // there before either.
        Installed& operator=(Installed&& other) noexcept
        {
            if (this == &other)
                return *this;
            if (isRightUnder(other)) {
                other.m_previous = m_previous;
                m_slot = nullptr; // its place is taken: nothing to put back
            }
            uninstall();
            m_slot = std::exchange(other.m_slot, nullptr);
            m_service = other.m_service;
            m_previous = other.m_previous;
            return *this;
        }
        Installed(const Installed&) = delete;
        Installed& operator=(const Installed&) = delete;
        ~Installed() { uninstall(); }

        // Puts back what was installed before; does nothing once done or moved from.
        void uninstall()
        {
            ServiceSlot* slot = std::exchange(m_slot, nullptr);
            if (!slot)
                return;
            Q_ASSERT_X(slot->m_current == m_service, "ServiceSlot", "installations ended out of order");
            slot->m_current = m_previous;
        }

    private:
        friend class ServiceSlot;
        [[nodiscard]] bool isRightUnder(const Installed& other) const
        {
            return m_slot && other.m_slot == m_slot && other.m_previous == m_service;
        }
        Installed(ServiceSlot* slot, T* service, T* previous) : m_slot(slot), m_service(service), m_previous(previous)
        {
        }

        ServiceSlot* m_slot = nullptr;
        T* m_service = nullptr;
        T* m_previous = nullptr;
    };

    constexpr ServiceSlot() = default;
    ServiceSlot(const ServiceSlot&) = delete;
    ServiceSlot& operator=(const ServiceSlot&) = delete;

    // Installs `service` (null: none) until the handle goes.
    Installed install(T* service) { return Installed(this, service, std::exchange(m_current, service)); }

    // The installed service, or null.
    [[nodiscard]] T* find() const { return m_current; }
    // The installed service, for code that cannot run without one.
    [[nodiscard]] T* require() const
    {
        Q_ASSERT_X(m_current, Q_FUNC_INFO, "no service installed");
        return m_current;
    }

private:
    T* m_current = nullptr;
};
