/*
 * Serves password requests from a socket with a small pool of threads. The threads take turns at
 * reading a frame, compute answer() in parallel and take turns at writing, so replies can leave in
 * another order than the requests came; the copied id matches them up. A closed socket or an
 * unreadable frame ends a thread, and run() returns once all have ended.
 */
#include "PasswordHelper.h"

#include <QtGlobal>

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <unistd.h>
#include <vector>

PasswordWire::Reply PasswordHelper::answer(const PasswordWire::Request& request)
{
    PasswordWire::Reply reply;
    reply.id = request.id;
    try {
        if (request.kind == PasswordWire::Request::Kind::Hash) {
            reply.hash = PasswordHasher::hash(request.password);
            return reply;
        }
        // An unknown name is checked against the decoy, so timing does not reveal names.
        const PasswordHasher::Stored& stored = request.stored ? *request.stored : PasswordHasher::decoy();
        // verify() stands first so that the decoy is really computed; without stored data the
        // result is false whatever it says.
        reply.matches = PasswordHasher::verify(request.password, stored) && request.stored;
        // A hash is returned only after a match: the replacement's if one is given, otherwise a
        // fresh one of the same password when the stored hash is outdated.
        if (reply.matches && !request.replacement.isEmpty())
            reply.hash = PasswordHasher::hash(request.replacement);
        else if (reply.matches && PasswordHasher::needsRehash(stored))
            reply.hash = PasswordHasher::hash(request.password);
    } catch (const std::exception&) {
        // hash() can throw after matches was set, so the whole answer is reset.
        reply.failed = true;
        reply.matches = false;
        reply.hash.clear();
    }
    return reply;
}

int PasswordHelper::run(int fd, int threads)
{
    // Nothing else of the server's: its sockets and database files stay with it.
    ::close_range(unsigned(fd) + 1, ~0U, 0);
    std::mutex reading;
    std::mutex writing;
    auto serve = [&] {
        for (;;) {
            std::optional<QByteArray> frame;
            {
                const std::lock_guard lock(reading);
                frame = PasswordWire::readFrame(fd);
            }
            if (!frame)
                return; // the server is gone or closed the pair
            const std::optional<PasswordWire::Request> request = PasswordWire::Request::decode(*frame);
            if (!request)
                return;
            const QByteArray reply = answer(*request).encode();
            const std::lock_guard lock(writing);
            if (!PasswordWire::writeFrame(fd, reply))
                return;
        }
    };
    std::vector<std::thread> pool;
    for (int i = 0; i < std::clamp(threads, 1, 16); ++i)
        pool.emplace_back(serve);
    for (std::thread& thread : pool)
        thread.join();
    ::close(fd);
    return 0;
}
