/*
 * Keeps three tables that must agree: entries by id, shares by address, and the idle order. Each
 * public operation locks the one mutex, and the private helpers rely on that lock being held. A
 * place begins in admit(), moves between busy and idle, and ends in forget(), whether released or
 * evicted.
 */
#include "ConnectionLedger.h"

ConnectionLedger::ConnectionLedger(int maxConnections, int maxPerAddress)
    : m_maxConnections(maxConnections), m_maxPerAddress(maxPerAddress)
{
}

ConnectionLedger::Admission ConnectionLedger::admit(const QString& address, quint64* id)
{
    const std::lock_guard lock(m_mutex);
    // Tested before any eviction, so a client at its own limit cannot push out someone else's idle
    // connection.
    if (!address.isEmpty() && m_perAddress.value(address) >= m_maxPerAddress)
        return Admission::AddressFull;
    if (m_entries.size() >= m_maxConnections && !evictOldestIdle())
        return Admission::ServerFull;
    // Cannot fail: the limit was checked above under the same lock, and an eviction only lowers
    // counts.
    takeShare(address);
    *id = ++m_nextId;
    m_entries.insert(*id, Entry{address});
    return Admission::Admitted;
}

bool ConnectionLedger::assign(quint64 id, const QString& address)
{
    const std::lock_guard lock(m_mutex);
    const auto entry = m_entries.find(id);
    if (entry == m_entries.end() || entry->address == address)
        return true;
    // The entry's address is cleared along with its share, so after a failure below forget() has
    // no share to give back a second time.
    dropShare(std::exchange(entry->address, {}));
    if (!takeShare(address))
        return false;
    entry->address = address;
    return true;
}

void ConnectionLedger::idle(quint64 id, Evict evict)
{
    const std::lock_guard lock(m_mutex);
    const auto entry = m_entries.find(id);
    if (entry == m_entries.end() || entry->idleSince != 0)
        return;
    entry->evict = std::move(evict);
    entry->idleSince = ++m_nextIdle;
    m_idle.emplace(entry->idleSince, id);
}

bool ConnectionLedger::busy(quint64 id)
{
    const std::lock_guard lock(m_mutex);
    const auto entry = m_entries.find(id);
    if (entry == m_entries.end())
        return false;
    // Idle numbers start at 1, so for a busy entry this erases key 0, which is not there.
    m_idle.erase(std::exchange(entry->idleSince, 0));
    return true;
}

void ConnectionLedger::release(quint64 id)
{
    const std::lock_guard lock(m_mutex);
    if (const auto entry = m_entries.find(id); entry != m_entries.end())
        forget(entry);
}

bool ConnectionLedger::takeShare(const QString& address)
{
    if (address.isEmpty())
        return true;
    int& count = m_perAddress[address];
    if (count >= m_maxPerAddress)
        return false;
    ++count;
    return true;
}

void ConnectionLedger::dropShare(const QString& address)
{
    if (address.isEmpty())
        return;
    if (const auto count = m_perAddress.find(address); count != m_perAddress.end() && --*count <= 0)
        m_perAddress.erase(count);
}

void ConnectionLedger::forget(QHash<quint64, Entry>::iterator entry)
{
    dropShare(entry->address);
    m_idle.erase(entry->idleSince);
    m_entries.erase(entry);
}

bool ConnectionLedger::evictOldestIdle()
{
    if (m_idle.empty())
        return false;
    const auto entry = m_entries.find(m_idle.begin()->second);
    // Moved out first because forget() destroys the entry. evict runs with the mutex held, so it
    // must not call back into the ledger.
    const Evict evict = std::move(entry->evict);
    forget(entry);
    evict();
    return true;
}
