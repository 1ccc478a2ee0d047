#pragma once

#include "Lifetime.h"
#include "ServiceSlot.h"
#include "Subscription.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <functional>

// The only source of time in the app: the clock, one-shot callbacks and frame
// ticks. The app runs on RealScheduler; tests install a ManualScheduler and
// advance it, so timers and tweens run exactly and instantly.
class Scheduler : public QObject, public SubscriptionSource {
    Q_OBJECT
public:
    using Callback = std::function<void()>;

    static Scheduler* instance() { return slot.require(); }
    static inline ServiceSlot<Scheduler> slot;

    // Milliseconds on a monotonic clock.
    [[nodiscard]] virtual qint64 now() const = 0;
    // The local wall-clock time (for texts such as a dialog's opening time).
    [[nodiscard]] virtual QDateTime currentDateTime() const = 0;

    // Runs `fn` once after `delayMs` (at once when negative), unless the
    // handle is dropped first or `context` is over by then.
    [[nodiscard]] virtual Subscription callLater(qint64 delayMs, Lifetime context, Callback fn) = 0;

    // Calls `fn` on every frame tick, once per frame drawn, while the handle
    // is held and `context` lives.
    [[nodiscard]] virtual Subscription addFrameListener(Lifetime context, Callback fn) = 0;
    // Drops every delayed call and frame listener unrun (at shutdown), so no
    // callback outlives what it captured.
    virtual void cancelAll() = 0;
};
