#include "PasswordPool.h"
#include "PasswordHelper.h"
#include "Refusal.h"

#include <QPromise>
#include <QThread>

#include <algorithm>
#include <csignal>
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

// Shared, because the callback needs the promise after verify() or hash() has returned.
template <typename T> std::shared_ptr<QPromise<T>> startedPromise()
{
    auto promise = std::make_shared<QPromise<T>>();
    promise->start();
    return promise;
}

// Waits for a helper whose channel is closed; one that does not end by itself within
// two seconds (it answered nonsense and is still running) is killed.
void reap(pid_t helper)
{
    for (int waited = 0; waited < 2000; waited += 20) {
        if (::waitpid(helper, nullptr, WNOHANG) != 0)
            return;
        ::usleep(20 * 1000);
    }
    ::kill(helper, SIGKILL);
    ::waitpid(helper, nullptr, 0);
}

template <typename T> void fail(QPromise<T>& promise, std::exception_ptr error)
{
    promise.setException(std::move(error));
    promise.finish();
}

template <typename T> void failUnanswered(QPromise<T>& promise)
{
    fail(promise, std::make_exception_ptr(std::runtime_error("the password helper cannot answer")));
}

template <typename T> std::function<void()> refusal(std::shared_ptr<QPromise<T>> promise)
{
    return [promise] { fail(*promise, std::make_exception_ptr(Refusal(PasswordPool::Busy.toString()))); };
}

} // namespace

PasswordPool::PasswordPool(QString helperProgram, int threads)
    : m_program(std::move(helperProgram)), m_threads(threads), m_queue(threads, CheckQueue::DefaultMaxWaiting)
{
    const std::lock_guard lock(m_mutex);
    if (!startHelper())
        qWarning("tessara-data-server: cannot start the password helper %s", qPrintable(m_program));
}

PasswordPool::Channel::~Channel()
{
    ::close(fd);
}

PasswordPool::~PasswordPool()
{
    std::vector<Queued> refused;
    {
        const std::lock_guard lock(m_queueMutex);
        m_closing = true; // the checks under way end below and start nothing new
        for (const quint64 id : m_queue.drain()) {
            refused.push_back(std::move(m_queued.at(id)));
            m_queued.erase(id);
        }
    }
    for (Queued& check : refused)
        check.refuse();
    {
        const std::lock_guard lock(m_mutex);
        if (m_channel)
            ::shutdown(m_channel->fd, SHUT_RDWR); // the reader sees the end, the helper its input's end
    }
    if (m_reader.joinable())
        m_reader.join();
}

bool PasswordPool::startHelper()
{
    Q_ASSERT(!m_channel && !m_reader.joinable());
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
    m_channel = std::make_shared<Channel>(pair[0]);
    m_reader = std::thread(&PasswordPool::readReplies, this, m_channel, pid);
    return true;
}

void PasswordPool::readReplies(std::shared_ptr<Channel> channel, pid_t helper)
{
    for (;;) {
        const std::optional<QByteArray> frame = PasswordWire::readFrame(channel->fd);
        const std::optional<PasswordWire::Reply> reply =
            frame ? PasswordWire::Reply::decode(*frame) : std::optional<PasswordWire::Reply>();
        if (!reply)
            break;
        if (Done done = take(reply->id))
            done(reply);
    }
    // The helper is gone (or going): what it still owed fails, and the next request
    // starts a new one.
    std::unordered_map<quint64, Done> owed;
    {
        const std::lock_guard lock(m_mutex);
        owed.swap(m_pending);
        if (m_channel == channel)
            m_channel.reset(); // the socket closes once no request is being written to it
    }
    for (auto& [id, done] : owed)
        done(std::nullopt);
    // Its input ends here even while a request still holds the channel, so a helper that
    // is still running (after a malformed or oversized reply) sees the end and goes.
    ::shutdown(channel->fd, SHUT_RDWR);
    reap(helper);
}

PasswordPool::Done PasswordPool::take(quint64 id)
{
    // Finding and removing in one locked step lets a callback run only once, even when the reader
    // and a failed send() reach for the same id.
    const std::lock_guard lock(m_mutex);
    const auto entry = m_pending.find(id);
    if (entry == m_pending.end())
        return {};
    Done done = std::move(entry->second);
    m_pending.erase(entry);
    return done;
}

void PasswordPool::submit(const Requester& from, Queued check)
{
    std::function<void()> refuse;
    {
        const std::lock_guard lock(m_queueMutex);
        const quint64 id = ++m_nextCheck;
        m_queued.emplace(id, std::move(check));
        if (const std::optional<quint64> refused = m_closing ? std::optional(id) : m_queue.add(id, from)) {
            refuse = std::move(m_queued.at(*refused).refuse);
            m_queued.erase(*refused);
        }
    }
    if (refuse)
        refuse();
    startWhatMay();
}

void PasswordPool::startWhatMay()
{
    std::vector<std::pair<quint64, Queued>> starting;
    {
        const std::lock_guard lock(m_queueMutex);
        while (const std::optional<quint64> id = m_closing ? std::nullopt : m_queue.start()) {
            starting.emplace_back(*id, std::move(m_queued.at(*id)));
            m_queued.erase(*id);
        }
    }
    for (auto& [id, check] : starting) {
        send(std::move(check.request), [this, id, done = std::move(check.done)](const auto& reply) {
            done(reply);
            {
                const std::lock_guard lock(m_queueMutex);
                m_queue.finish(id);
            }
            startWhatMay();
        });
    }
}

void PasswordPool::send(PasswordWire::Request request, Done done)
{
    std::shared_ptr<Channel> channel;
    {
        std::unique_lock lock(m_mutex);
        while (!m_channel && m_reader.joinable()) {
            // The last helper's reader may still be reaping it: joined outside the lock,
            // so replies, other requests and the reader itself never wait for that.
            std::thread previous = std::move(m_reader);
            lock.unlock();
            previous.join();
            lock.lock();
        }
        if (!m_channel && !startHelper()) {
            lock.unlock();
            done(std::nullopt);
            return;
        }
        request.id = ++m_nextId;
        m_pending.emplace(request.id, std::move(done));
        channel = m_channel;
    }
    // Written outside m_mutex, so the reader hands out replies while a write waits for
    // room in the socket.
    bool written = false;
    {
        const std::lock_guard lock(channel->writing);
        written = PasswordWire::writeFrame(channel->fd, request.encode());
    }
    if (!written) {
        ::shutdown(channel->fd, SHUT_RDWR); // the reader cleans up; the next request restarts
        if (Done failed = take(request.id))
            failed(std::nullopt);
    }
}

QFuture<PasswordPool::Check> PasswordPool::verify(const Requester& from, const QString& password,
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
    const auto answered = [promise](const std::optional<PasswordWire::Reply>& reply) {
        if (!reply || reply->failed)
            return failUnanswered(*promise);
        promise->addResult(Check{reply->matches, reply->hash});
        promise->finish();
    };
    submit(from, {std::move(request), answered, refusal(promise)});
    return future;
}

QFuture<QByteArray> PasswordPool::hash(const Requester& from, const QString& password)
{
    auto promise = startedPromise<QByteArray>();
    QFuture<QByteArray> future = promise->future();
    PasswordWire::Request request;
    request.kind = PasswordWire::Request::Kind::Hash;
    request.password = password;
    const auto answered = [promise](const std::optional<PasswordWire::Reply>& reply) {
        if (!reply || reply->failed)
            return failUnanswered(*promise);
        promise->addResult(reply->hash);
        promise->finish();
    };
    submit(from, {std::move(request), answered, refusal(promise)});
    return future;
}

int PasswordPool::defaultThreads()
{
    // Half the reported threads, kept within 1 to 4: 1 gives 0 and becomes 1, 6 gives 3, 16 gives
    // 8 and becomes 4.
    return std::clamp(QThread::idealThreadCount() / 2, 1, 4);
}
