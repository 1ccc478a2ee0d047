#pragma once

#include <QObject>
#include <QPointer>

// What hands out subscriptions: a scheduler, the stage's pointer listeners.
class SubscriptionSource {
public:
    // Drops subscription `id`; does nothing if it has already ended.
    virtual void unsubscribe(quint64 id) = 0;
    // Whether subscription `id` can still call back.
    [[nodiscard]] virtual bool isSubscribed(quint64 id) const = 0;

protected:
    ~SubscriptionSource() = default;
};

// A handle to a delayed call, a timer or a listener: destroying or resetting
// it cancels what it holds, and moving it moves the subscription. Held as a
// member, a subscription ends with its owner and needs no bookkeeping. A
// default-made handle holds nothing.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    // For sources: `issuer` is the object whose destruction ends `source`.
    Subscription(const QObject* issuer, SubscriptionSource* source, quint64 id);
    Subscription(Subscription&& other) noexcept;
    // Cancels what this handle held, then takes over `other`'s subscription.
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription();

    // Cancels the subscription now; does nothing if it has already ended.
    void reset();
    // Whether the callback may still run: not cancelled, not yet fired (for a
    // one-shot call), its context alive and its source still there.
    [[nodiscard]] bool isActive() const;

private:
    QPointer<const QObject> m_issuer;
    SubscriptionSource* m_source = nullptr;
    quint64 m_id = 0;
};
