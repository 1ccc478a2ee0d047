#pragma once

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
class PasswordPool {
public:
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

    // Verifies against stored, or against the decoy when stored is empty (unknown name).
    // The futures fail (std::runtime_error) when the helper cannot answer.
    QFuture<Check> verify(const QString& password, const std::optional<PasswordHasher::Stored>& stored,
                          const QString& replacement = {});
    QFuture<QByteArray> hash(const QString& password);

    static int defaultThreads();

private:
    // Runs with the reply, or with nothing when the helper went away first.
    using Done = std::function<void(const std::optional<PasswordWire::Reply>&)>;

    // The socket to one helper; closed when the last user lets go of it.
    struct Channel {
        explicit Channel(int socket) : fd(socket) {}
        ~Channel();
        const int fd;
        std::mutex writing; // one frame at a time
    };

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
};
