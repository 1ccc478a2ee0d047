#pragma once

#include "PasswordHasher.h"

#include <QFuture>
#include <QThreadPool>
#include <optional>

// The few threads that hash passwords. Argon2id needs 64 MiB and tens of
// milliseconds per call, so the pool is small and fixed; the serving thread and
// request workers hand work here and continue without waiting.
class PasswordPool {
public:
    struct Check {
        bool matches = false;
        // A fresh Argon2id hash to store when the password matched: of the replacement
        // when one was given, else of the password itself when the stored hash was outdated.
        QByteArray newHash;
    };

    explicit PasswordPool(int threads = defaultThreads());
    ~PasswordPool();

    // Verifies against stored, or against the decoy when stored is empty (unknown name).
    QFuture<Check> verify(const QString& password, const std::optional<PasswordHasher::Stored>& stored,
                          const QString& replacement = {});
    QFuture<QByteArray> hash(const QString& password);

    static int defaultThreads();

private:
    QThreadPool m_pool;
};
