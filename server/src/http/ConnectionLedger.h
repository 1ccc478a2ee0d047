#pragma once

#include <QHash>
#include <QString>
#include <functional>
#include <map>
#include <mutex>

// The open connections of the whole server, shared by the serving threads: at most
// maxConnections in all and at most maxPerAddress per client address, so that one
// client cannot take every place. A connection waiting between two requests is idle;
// when the server is full, a newcomer takes the place of the one idle longest.
// Every admitted connection is released exactly once: by release(), or by its eviction.
class ConnectionLedger {
public:
    enum class Admission { Admitted, ServerFull, AddressFull };
    // Asks an evicted connection to close; called on the newcomer's thread with the
    // ledger locked, so the connection cannot have been released meanwhile.
    using Evict = std::function<void()>;

    ConnectionLedger(int maxConnections, int maxPerAddress);

    // address: empty while the client is not known yet (a trusted proxy's connection).
    Admission admit(const QString& address, quint64* id);
    // The connection now speaks for address (a proxy names its client per request).
    // False when that address has no room left; then the connection holds no share
    // of any address.
    bool assign(quint64 id, const QString& address);
    // Between two requests: the connection may now be evicted, by calling evict.
    void idle(quint64 id, Evict evict);
    // False when the connection was evicted while it was idle.
    bool busy(quint64 id);
    void release(quint64 id);

private:
    struct Entry {
        QString address;
        Evict evict;
        quint64 idleSince = 0; // 0: busy; else its place in m_idle
    };

    bool takeShare(const QString& address);
    void dropShare(const QString& address);
    void forget(QHash<quint64, Entry>::iterator entry);
    bool evictOldestIdle();

    const int m_maxConnections;
    const int m_maxPerAddress;
    std::mutex m_mutex;
    QHash<quint64, Entry> m_entries;
    QHash<QString, int> m_perAddress;
    std::map<quint64, quint64> m_idle; // idle order -> connection, oldest first
    quint64 m_nextId = 0;
    quint64 m_nextIdle = 0;
};
