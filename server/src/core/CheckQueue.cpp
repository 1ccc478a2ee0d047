/*
 * Keeps waiting checks in an unsorted vector and compares them when one is needed, because an
 * address's rank changes with its requests and turns. add() counts the request and queues or
 * refuses it, start() moves a check from waiting to running and marks its address and account
 * busy, and finish() must follow with the same id to release them.
 */
#include "CheckQueue.h"

#include <algorithm>

namespace {

// An address's usage is remembered through this many turns of others after it was last
// seen: long enough to outlast a flood of guesses from a few hundred addresses.
constexpr quint64 RememberedTurns = 4096;

} // namespace

CheckQueue::CheckQueue(int parallel, int maxWaiting)
    : m_slots(std::max(parallel, 1)), m_maxWaiting(std::max(maxWaiting, 1))
{
}

std::optional<quint64> CheckQueue::add(quint64 id, const Requester& requester)
{
    // Counted before the limit is tested; this also moves the address's checks that already wait
    // further back.
    Usage& used = m_usage[requester.address];
    ++used.asked;
    used.lastSeen = m_turns;
    Entry entry{id, requester, ++m_arrivals};
    if (int(m_waiting.size()) < m_maxWaiting) {
        m_waiting.push_back(std::move(entry));
        return std::nullopt;
    }
    // The greatest entry under goesBefore() is the one that would go last. The vector is not empty
    // here, as m_maxWaiting is at least 1.
    const auto last = std::max_element(m_waiting.begin(), m_waiting.end(),
                                       [this](const Entry& a, const Entry& b) { return goesBefore(a, b); });
    if (!goesBefore(entry, *last))
        return id;
    const quint64 displaced = last->id;
    *last = std::move(entry);
    return displaced;
}

std::optional<quint64> CheckQueue::start()
{
    if (int(m_running.size()) >= m_slots)
        return std::nullopt;
    auto next = m_waiting.end();
    for (auto it = m_waiting.begin(); it != m_waiting.end(); ++it) {
        const bool idle =
            !m_busyAddresses.contains(it->requester.address) && !m_busyAccounts.contains(it->requester.account);
        // A check whose address or account is busy is passed over and keeps its place, without
        // blocking those behind it.
        if (idle && (next == m_waiting.end() || goesBefore(*it, *next)))
            next = it;
    }
    if (next == m_waiting.end())
        return std::nullopt;
    const Entry entry = std::move(*next);
    m_waiting.erase(next);
    m_busyAddresses.insert(entry.requester.address);
    m_busyAccounts.insert(entry.requester.account);
    Usage& used = m_usage[entry.requester.address];
    ++used.turns;
    used.lastSeen = ++m_turns;
    m_running.insert(entry.id, entry.requester);
    forgetQuietAddresses();
    return entry.id;
}

void CheckQueue::finish(quint64 id)
{
    const auto running = m_running.constFind(id);
    // An id that is not running, such as one finished twice, changes nothing.
    if (running == m_running.cend())
        return;
    m_busyAddresses.remove(running->address);
    m_busyAccounts.remove(running->account);
    m_running.erase(running);
}

std::vector<quint64> CheckQueue::drain()
{
    std::vector<quint64> ids;
    for (const Entry& entry : m_waiting)
        ids.push_back(entry.id);
    m_waiting.clear();
    return ids;
}

bool CheckQueue::goesBefore(const Entry& a, const Entry& b) const
{
    const Usage usageA = usage(a.requester.address);
    const Usage usageB = usage(b.requester.address);
    if (usageA.asked != usageB.asked)
        return usageA.asked < usageB.asked;
    if (usageA.turns != usageB.turns)
        return usageA.turns < usageB.turns;
    return a.arrival < b.arrival;
}

CheckQueue::Usage CheckQueue::usage(const QString& address) const
{
    // value() yields zero counts for an unknown address and adds no entry.
    return m_usage.value(address);
}

void CheckQueue::forgetQuietAddresses()
{
    // Each turn adds at most one address: pruning at twice the memory keeps this rare.
    if (quint64(m_usage.size()) <= 2 * RememberedTurns)
        return;
    // An address last seen at turn 100 is dropped once m_turns reaches 4197.
    m_usage.removeIf([this](const auto& entry) { return entry.value().lastSeen + RememberedTurns < m_turns; });
}
