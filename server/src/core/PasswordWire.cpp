/*
 * Turns password requests and replies into byte frames and moves them over a blocking socket.
 * encode and decode mirror each other field by field through QDataStream, while writeFrame and
 * readFrame put a four-byte length before each frame and strip it again. The two loops at the top
 * hide short transfers and interrupted calls, so a frame arrives whole or the call reports
 * failure.
 */
#include "PasswordWire.h"

#include <QDataStream>
#include <QIODevice>

#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

namespace {

bool sendAll(int fd, const char* data, size_t size)
{
    // One send may take only part of the data, so the loop moves on by what was accepted.
    while (size > 0) {
        // MSG_NOSIGNAL makes a closed peer show up as an error here; without it SIGPIPE would by
        // default end the process.
        const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        data += sent;
        size -= size_t(sent);
    }
    return true;
}

bool receiveAll(int fd, char* data, size_t size)
{
    while (size > 0) {
        const ssize_t got = ::recv(fd, data, size, 0);
        if (got < 0 && errno == EINTR)
            continue;
        // Zero means the peer closed the stream, even if part of the data has already arrived.
        if (got <= 0)
            return false;
        data += got;
        size -= size_t(got);
    }
    return true;
}

} // namespace

QByteArray PasswordWire::Request::encode() const
{
    QByteArray frame;
    QDataStream out(&frame, QIODevice::WriteOnly);
    // The flag tells decode whether the four stored fields follow. Field order and integer widths
    // must match decode exactly.
    out << id << quint8(kind) << password << stored.has_value();
    if (stored)
        out << stored->argon2id << stored->salt << qint32(stored->iterations) << stored->derived;
    out << replacement;
    return frame;
}

std::optional<PasswordWire::Request> PasswordWire::Request::decode(const QByteArray& frame)
{
    QDataStream in(frame);
    Request request;
    quint8 kind = 0;
    bool hasStored = false;
    in >> request.id >> kind >> request.password >> hasStored;
    if (hasStored) {
        PasswordHasher::Stored stored;
        qint32 iterations = 0;
        in >> stored.argon2id >> stored.salt >> iterations >> stored.derived;
        stored.iterations = iterations;
        request.stored = stored;
    }
    in >> request.replacement;
    // A read past the end leaves the stream's status bad, so one check covers all fields. The kind
    // is checked before it is cast to the enum.
    if (in.status() != QDataStream::Ok || (kind != quint8(Kind::Verify) && kind != quint8(Kind::Hash)))
        return std::nullopt;
    request.kind = Kind(kind);
    return request;
}

QByteArray PasswordWire::Reply::encode() const
{
    QByteArray frame;
    QDataStream out(&frame, QIODevice::WriteOnly);
    out << id << failed << matches << hash;
    return frame;
}

std::optional<PasswordWire::Reply> PasswordWire::Reply::decode(const QByteArray& frame)
{
    QDataStream in(frame);
    Reply reply;
    in >> reply.id >> reply.failed >> reply.matches >> reply.hash;
    if (in.status() != QDataStream::Ok)
        return std::nullopt;
    return reply;
}

// The length is in native byte order, as both ends run on one machine. Callers must not write to
// the same socket concurrently, or frames could interleave.
bool PasswordWire::writeFrame(int fd, const QByteArray& frame)
{
    const quint32 size = quint32(frame.size());
    QByteArray bytes(reinterpret_cast<const char*>(&size), sizeof size);
    bytes += frame;
    return sendAll(fd, bytes.constData(), size_t(bytes.size()));
}

std::optional<QByteArray> PasswordWire::readFrame(int fd)
{
    quint32 size = 0;
    // The length is checked before it decides how much to allocate.
    if (!receiveAll(fd, reinterpret_cast<char*>(&size), sizeof size) || size > MaxFrame)
        return std::nullopt;
    QByteArray frame(qsizetype(size), Qt::Uninitialized);
    if (!receiveAll(fd, frame.data(), size))
        return std::nullopt;
    return frame;
}
