#pragma once

#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QString>

class Clock;

// Slows down password guessing: after too many failures for one account name in a
// window, further attempts are refused until the window has passed.
class LoginThrottle {
public:
    explicit LoginThrottle(const Clock& clock);

    bool blocked(const QString& account) const;
    void recordFailure(const QString& account);
    void recordSuccess(const QString& account);

    static constexpr int MaxFailures = 10;
    static constexpr int WindowSeconds = 15 * 60;

private:
    struct Failures {
        int count = 0;
        QDateTime first;
    };

    const Clock& m_clock;
    mutable QMutex m_mutex; // sign-ins run on several worker threads
    QHash<QString, Failures> m_failures;
};
