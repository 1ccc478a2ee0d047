#include "PasswordPool.h"

#include <QtConcurrent>

PasswordPool::PasswordPool(int threads)
{
    m_pool.setMaxThreadCount(threads);
}

PasswordPool::~PasswordPool()
{
    m_pool.waitForDone();
}

QFuture<PasswordPool::Check> PasswordPool::verify(const QString& password,
                                                  const std::optional<PasswordHasher::Stored>& stored,
                                                  const QString& replacement)
{
    return QtConcurrent::run(&m_pool, [password, stored, replacement] {
        Check check;
        check.matches = PasswordHasher::verify(password, stored.value_or(PasswordHasher::decoy())) && stored;
        if (check.matches && !replacement.isEmpty())
            check.newHash = PasswordHasher::hash(replacement);
        else if (check.matches && PasswordHasher::needsRehash(*stored))
            check.newHash = PasswordHasher::hash(password);
        return check;
    });
}

QFuture<QByteArray> PasswordPool::hash(const QString& password)
{
    return QtConcurrent::run(&m_pool, [password] { return PasswordHasher::hash(password); });
}

int PasswordPool::defaultThreads()
{
    return std::clamp(QThread::idealThreadCount() / 2, 1, 4);
}
