#include "PasswordPool.h"
#include "PasswordHelper.h"

#include <QPromise>
#include <QThread>

#include <algorithm>
#include <cstring>
#include <memory>
#include <spawn.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The helper's end of the pair, as it finds it after exec.
constexpr int HelperFd = 3;

template <typename T> std::shared_ptr<QPromise<T>> startedPromise()
{
    auto promise = std::make_shared<QPromise<T>>();
    promise->start();
    return promise;
}

template <typename T> void fail(QPromise<T>& promise)
{
    promise.setException(std::make_exception_ptr(std::runtime_error("the password helper cannot answer")));
    promise.finish();
}

} // namespace

PasswordPool::PasswordPool(QString helperProgram, int threads) : m_program(std::move(helperProgram)), m_threads(threads)
{
    const std::lock_guard lock(m_mutex);
    if (!startHelper())
        qWarning("tessara-data-server: cannot start the password helper %s", qPrintable(m_program));
}

PasswordPool::~PasswordPool()
{
    {
        const std::lock_guard lock(m_mutex);
        if (m_fd >= 0)
            ::shutdown(m_fd, SHUT_RDWR); // the reader sees the end, the helper its input's end
    }
    if (m_reader.joinable())
        m_reader.join();
}

bool PasswordPool::startHelper()
{
    if (m_reader.joinable())
        m_reader.join(); // the last helper's reader: it takes no lock once m_fd is -1
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pair[1], HelperFd); // dup2 clears close-on-exec
    const QByteArray program = m_program.toLocal8Bit();
    const QByteArray threads = QByteArray::number(m_threads);
    char* argv[] = {const_cast<char*>(PasswordHelper::ProcessName), const_cast<char*>(PasswordHelper::Argument),
                    const_cast<char*>(threads.constData()), nullptr};
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.constData(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pair[1]);
    if (spawned != 0) {
        ::close(pair[0]);
        return false;
    }
    m_fd = pair[0];
    m_reader = std::thread(&PasswordPool::readReplies, this, m_fd, pid);
    return true;
}

void PasswordPool::readReplies(int fd, pid_t helper)
{
    for (;;) {
        const std::optional<QByteArray> frame = PasswordWire::readFrame(fd);
        const std::optional<PasswordWire::Reply> reply =
            frame ? PasswordWire::Reply::decode(*frame) : std::optional<PasswordWire::Reply>();
        if (!reply)
            break;
        Done done;
        {
            const std::lock_guard lock(m_mutex);
            const auto entry = m_pending.find(reply->id);
            if (entry == m_pending.end())
                continue;
            done = std::move(entry->second);
            m_pending.erase(entry);
        }
        done(reply);
    }
    // The helper is gone (or going): what it still owed fails, and the next request
    // starts a new one.
    std::unordered_map<quint64, Done> owed;
    {
        const std::lock_guard lock(m_mutex);
        owed.swap(m_pending);
        ::close(fd);
        m_fd = -1;
    }
    for (auto& [id, done] : owed)
        done(std::nullopt);
    ::waitpid(helper, nullptr, 0);
}

void PasswordPool::send(PasswordWire::Request request, Done done)
{
    std::unique_lock lock(m_mutex);
    if (m_fd < 0 && !startHelper()) {
        lock.unlock();
        done(std::nullopt);
        return;
    }
    request.id = ++m_nextId;
    m_pending.emplace(request.id, std::move(done));
    // Frames are small; the helper reads them as fast as they come.
    if (!PasswordWire::writeFrame(m_fd, request.encode())) {
        Done failed = std::move(m_pending[request.id]);
        m_pending.erase(request.id);
        ::shutdown(m_fd, SHUT_RDWR); // the reader cleans up; the next request restarts
        lock.unlock();
        failed(std::nullopt);
    }
}

QFuture<PasswordPool::Check> PasswordPool::verify(const QString& password,
                                                  const std::optional<PasswordHasher::Stored>& stored,
                                                  const QString& replacement)
{
    auto promise = startedPromise<Check>();
    QFuture<Check> future = promise->future();
    PasswordWire::Request request;
    request.kind = PasswordWire::Request::Kind::Verify;
    request.password = password;
    request.stored = stored;
    request.replacement = replacement;
    send(std::move(request), [promise](const std::optional<PasswordWire::Reply>& reply) {
        if (!reply || reply->failed)
            return fail(*promise);
        promise->addResult(Check{reply->matches, reply->hash});
        promise->finish();
    });
    return future;
}

QFuture<QByteArray> PasswordPool::hash(const QString& password)
{
    auto promise = startedPromise<QByteArray>();
    QFuture<QByteArray> future = promise->future();
    PasswordWire::Request request;
    request.kind = PasswordWire::Request::Kind::Hash;
    request.password = password;
    send(std::move(request), [promise](const std::optional<PasswordWire::Reply>& reply) {
        if (!reply || reply->failed)
            return fail(*promise);
        promise->addResult(reply->hash);
        promise->finish();
    });
    return future;
}

int PasswordPool::defaultThreads()
{
    return std::clamp(QThread::idealThreadCount() / 2, 1, 4);
}
