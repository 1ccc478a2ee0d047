/*
 * Opens TCP sockets with the system calls directly, because the sharing option has to be set
 * between socket() and bind(). isFree is meant to run before the first open: once one of our own
 * sockets listens on the port, it reports the port as taken. Both give the system's error text on
 * failure.
 */
#include "ListeningSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int Backlog = 1024;

// Returns the size of the structure filled in, which bind needs. An address that is not IPv6 takes
// the IPv4 branch, so QHostAddress::Any becomes 0.0.0.0.
socklen_t fillAddress(const QHostAddress& address, quint16 port, sockaddr_storage* storage)
{
    std::memset(storage, 0, sizeof *storage);
    if (address.protocol() == QAbstractSocket::IPv6Protocol) {
        auto* v6 = reinterpret_cast<sockaddr_in6*>(storage);
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(port);
        const Q_IPV6ADDR bytes = address.toIPv6Address();
        std::memcpy(&v6->sin6_addr, &bytes, sizeof bytes);
        return sizeof *v6;
    }
    auto* v4 = reinterpret_cast<sockaddr_in*>(storage);
    v4->sin_family = AF_INET;
    v4->sin_port = htons(port);
    // toIPv4Address is in host byte order and must be swapped, while the IPv6 bytes above are in
    // network order already.
    v4->sin_addr.s_addr = htonl(address.toIPv4Address());
    return sizeof *v4;
}

// Asks the kernel for the port, as one requested as 0 is chosen during bind. Gives 0 if the query
// fails.
quint16 portOf(int fd)
{
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length) != 0)
        return 0;
    if (bound.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6*>(&bound)->sin6_port);
    return ntohs(reinterpret_cast<const sockaddr_in*>(&bound)->sin_port);
}

} // namespace

bool ListeningSocket::isFree(const QHostAddress& address, quint16 port, QString* error)
{
    sockaddr_storage storage;
    const socklen_t length = fillAddress(address, port, &storage);
    const int fd = ::socket(storage.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // SO_REUSEADDR alone: old connections of a previous run do not count, a listener does.
    const int one = 1;
    // Binding without SO_REUSEPORT fails if a listener holds the port, even one that set the
    // option itself.
    const bool free = ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) == 0 &&
                      ::bind(fd, reinterpret_cast<const sockaddr*>(&storage), length) == 0;
    if (!free)
        *error = QString::fromLocal8Bit(std::strerror(errno));
    ::close(fd);
    return free;
}

int ListeningSocket::open(const QHostAddress& address, quint16 port, quint16* boundPort, QString* error)
{
    sockaddr_storage storage;
    const socklen_t length = fillAddress(address, port, &storage);
    const int fd = ::socket(storage.ss_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return -1;
    }
    const int one = 1;
    // The options take effect only if set before bind. The chain stops at the first failure, so
    // errno belongs to that call.
    const bool ready = ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) == 0 &&
                       ::setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &one, sizeof one) == 0 &&
                       ::bind(fd, reinterpret_cast<const sockaddr*>(&storage), length) == 0 &&
                       ::listen(fd, Backlog) == 0;
    // errno is read before close, which could overwrite it.
    if (!ready) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd);
        return -1;
    }
    *boundPort = portOf(fd);
    return fd;
}
