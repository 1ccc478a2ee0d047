#pragma once

#include "CheckQueue.h"
#include "PasswordHasher.h"
#include "PasswordWire.h"

#include <QFuture>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <sys/types.h>
#include <thread>
#include <unordered_map>

// Hashes and checks passwords in a helper process (PasswordHelper, started from the
// server's own binary) with a few threads. Argon2id maps, fills and unmaps 64 MiB
// per call under the address space's memory lock; inside the server that lock
// stalled every request worker that grew its heap meanwhile, for hundreds of
// milliseconds on a busy machine. The serving thread and the request workers hand
// work here and continue without waiting; a helper that died is started again.
// The helper gets no more work than it has threads: the rest waits in a CheckQueue,
// which takes turns by client address, so a flood of guesses cannot hold up a doctor.
class PasswordPool {
public:
    using Requester = CheckQueue::Requester;

    struct Check {
        bool matches = false;
        // A fresh Argon2id hash to store when the password matched: of the replacement
        // when one was given, else of the password itself when the stored hash was outdated.
        QByteArray newHash;
    };

    // `helperProgram` is run with PasswordHelper::Argument and the thread count.
    explicit PasswordPool(QString helperProgram, int threads = defaultThreads());
    ~PasswordPool();

    PasswordPool(const PasswordPool&) = delete;
    PasswordPool& operator=(const PasswordPool&) = delete;

    // Verifies against stored, or against the decoy when stored is empty (unknown name),
    // when the requester's turn comes. The futures fail with std::runtime_error when the
    // helper cannot answer, and with a Refusal (Busy) when the queue has no room.
    QFuture<Check> verify(const Requester& from, const QString& password,
                          const std::optional<PasswordHasher::Stored>& stored, const QString& replacement = {});
    QFuture<QByteArray> hash(const Requester& from, const QString& password);

    static int defaultThreads();

    // The refusal when the queue has no room for another check.
    static constexpr QStringView Busy = u"请稍后再试";

private:
    // Runs with the reply, or with nothing when the helper went away first.
    using Done = std::function<void(const std::optional<PasswordWire::Reply>&)>;
    // A check waiting for its turn: what it asks, and how it ends either way.
    struct Queued {
        PasswordWire::Request request;
        Done done;
        std::function<void()> refuse;
    };

    // The socket to one helper; closed when the last user lets go of it.
    struct Channel {
        explicit Channel(int socket) : fd(socket) {}
        ~Channel();
        const int fd;
        std::mutex writing; // one frame at a time
    };

    void submit(const Requester& from, Queued check);
    void startWhatMay(); // sends every check whose turn has come
    void send(PasswordWire::Request request, Done done);
    Done take(quint64 id); // the pending request's completion, once
    bool startHelper();    // with m_mutex held
    void readReplies(std::shared_ptr<Channel> channel, pid_t helper);

    const QString m_program;
    const int m_threads;
    std::mutex m_mutex;
    std::shared_ptr<Channel> m_channel; // empty while no helper runs
    std::thread m_reader;
    quint64 m_nextId = 0;
    std::unordered_map<quint64, Done> m_pending;

    std::mutex m_queueMutex; // never held while m_mutex is wanted
    CheckQueue m_queue;
    std::unordered_map<quint64, Queued> m_queued;
    quint64 m_nextCheck = 0;
    bool m_closing = false;
};
