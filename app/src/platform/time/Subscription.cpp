/*
 * Implements a move-only handle made of a source, an id and a guarded pointer to the issuer.
 * Destruction and move assignment both cancel through reset(), and a moved-from handle is left
 * empty, so its destructor cancels nothing.
 */
#include "Subscription.h"

#include <utility>

Subscription::Subscription(const QObject* issuer, SubscriptionSource* source, quint64 id)
    : m_issuer(issuer), m_source(source), m_id(id)
{
}

Subscription::Subscription(Subscription&& other) noexcept
    : m_issuer(std::exchange(other.m_issuer, nullptr)), m_source(std::exchange(other.m_source, nullptr)),
      m_id(std::exchange(other.m_id, 0))
{
}

Subscription& Subscription::operator=(Subscription&& other) noexcept
{
    // Without this check, assigning a handle to itself would cancel its subscription.
    if (this == &other)
        return *this;
    reset();
    m_issuer = std::exchange(other.m_issuer, nullptr);
    m_source = std::exchange(other.m_source, nullptr);
    m_id = std::exchange(other.m_id, 0);
    return *this;
}

Subscription::~Subscription()
{
    reset();
}

void Subscription::reset()
{
    // Cleared first: unsubscribing may destroy a callback that owns this handle.
    SubscriptionSource* source = std::exchange(m_source, nullptr);
    const quint64 id = std::exchange(m_id, 0);
    // Must be read before m_issuer is cleared. The source is a plain pointer, and only the issuer
    // tells whether it may still be called.
    const bool sourceAlive = !m_issuer.isNull();
    m_issuer = nullptr;
    if (source && sourceAlive)
        source->unsubscribe(id);
}

bool Subscription::isActive() const
{
    return m_source && !m_issuer.isNull() && m_source->isSubscribed(m_id);
}
