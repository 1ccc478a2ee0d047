#include "LoginThrottle.h"
#include "Clock.h"

LoginThrottle::LoginThrottle(const Clock& clock) : m_clock(clock) {}

bool LoginThrottle::blocked(const QString& account) const
{
    const QMutexLocker lock(&m_mutex);
    const auto it = m_failures.constFind(account);
    if (it == m_failures.constEnd())
        return false;
    return it->count >= MaxFailures && it->first.secsTo(m_clock.now()) < WindowSeconds;
}

void LoginThrottle::recordFailure(const QString& account)
{
    const QMutexLocker lock(&m_mutex);
    Failures& entry = m_failures[account];
    const QDateTime now = m_clock.now();
    if (entry.count == 0 || entry.first.secsTo(now) >= WindowSeconds)
        entry = {0, now};
    ++entry.count;
}

void LoginThrottle::recordSuccess(const QString& account)
{
    const QMutexLocker lock(&m_mutex);
    m_failures.remove(account);
}
