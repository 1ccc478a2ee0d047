#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <functional>

// The only source of time in the app: the clock, one-shot callbacks and frame
// ticks. The app runs on RealScheduler; tests install a ManualScheduler and
// advance it, so timers and tweens run exactly and instantly.
class Scheduler : public QObject {
    Q_OBJECT
public:
    using Callback = std::function<void()>;

    static Scheduler* instance();
    static void setInstance(Scheduler* s);

    // Milliseconds on a monotonic clock.
    virtual qint64 now() const = 0;
    // The local wall-clock time (for texts such as a dialog's opening time).
    virtual QDateTime currentDateTime() const = 0;

    // Runs `fn` once after `delayMs`, unless cancelled or `owner` is gone.
    virtual int callLater(qint64 delayMs, QObject* owner, Callback fn) = 0;
    virtual void cancel(int id) = 0;

    // Frame ticks, about 60 a second, delivered while at least one listener exists.
    virtual int addFrameListener(QObject* owner, Callback fn) = 0;
    virtual void removeFrameListener(int id) = 0;
};
