#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include <optional>
#include <vector>

// Decides the order of the password checks, which every client shares. Each client
// address and each account has at most one check under way. Of the checks that may
// start, the one whose address asked for the fewest checks lately goes next, among
// those the one whose address had the fewest turns, then the earliest: addresses take
// turns, one that sends many guesses (or sends them again and again) waits behind the
// others, and a doctor at an address that has not been guessing goes first. At most
// maxWaiting checks wait: a newcomer that would go before the last in line takes its
// place (that one is refused), else the newcomer is refused. Not thread-safe: the
// owner locks.
class CheckQueue {
public:
    struct Requester {
        QString address;
        QString account;
    };

    CheckQueue(int parallel, int maxWaiting);

    // Queues check `id`. Returns the id refused to keep the queue within its bound: the
    // newcomer's own when it would go last, else the one it displaced; none when it fits.
    [[nodiscard]] std::optional<quint64> add(quint64 id, const Requester& requester);
    // Takes the next check that may start now (a slot free, its address and account
    // idle); none when nothing may. Call until none.
    [[nodiscard]] std::optional<quint64> start();
    // Ends started check `id`, freeing its slot, address and account.
    void finish(quint64 id);
    // Takes every waiting check (when the owner closes); what runs stays running.
    [[nodiscard]] std::vector<quint64> drain();

    [[nodiscard]] int waiting() const { return int(m_waiting.size()); }

    static constexpr int DefaultMaxWaiting = 64;

private:
    struct Entry {
        quint64 id;
        Requester requester;
        quint64 arrival;
    };

    // What an address has had lately: turns taken and checks asked for (refused ones too).
    struct Usage {
        quint64 turns = 0;
        quint64 asked = 0;
        quint64 lastSeen = 0; // the turn count when it last asked or took a turn
    };

    [[nodiscard]] bool goesBefore(const Entry& a, const Entry& b) const;
    [[nodiscard]] Usage usage(const QString& address) const;
    void forgetQuietAddresses();

    const int m_slots;
    const int m_maxWaiting;
    std::vector<Entry> m_waiting;
    QHash<quint64, Requester> m_running;
    QSet<QString> m_busyAddresses;
    QSet<QString> m_busyAccounts;
    QHash<QString, Usage> m_usage;
    quint64 m_turns = 0;
    quint64 m_arrivals = 0;
};
