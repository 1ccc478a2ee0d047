#pragma once

#include <QObject>

#include <functional>

// A timer on the Scheduler: one-shot (repeatCount 1), repeating forever
// (repeatCount 0) or a fixed number of times. Stops when destroyed.
class Timer : public QObject {
    Q_OBJECT
public:
    explicit Timer(qint64 intervalMs, int repeatCount = 0, QObject* parent = nullptr);
    ~Timer() override;

    std::function<void()> onTick;
    std::function<void()> onComplete; // after the last of a counted run

    void start();
    void stop();
    // Stops and sets the tick count back to 0.
    void reset();
    bool isRunning() const { return m_id != 0; }
    int currentCount() const { return m_count; }
    qint64 interval() const { return m_interval; }
    void setInterval(qint64 ms) { m_interval = ms; }

private:
    void arm();
    void fire();
    qint64 m_interval;
    int m_repeat;
    int m_count = 0;
    int m_id = 0;
};
