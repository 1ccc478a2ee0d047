#include "StraightSocket.h"

#include <cerrno>
#include <sys/socket.h>

void StraightSocket::writeStraight()
{
    m_straight = true;
    setSocketOption(LowDelayOption, 1);
}

qint64 StraightSocket::writeData(const char* data, qint64 size)
{
    // Behind bytes still buffered, the kernel must not get these first.
    if (!m_straight || size <= 0 || bytesToWrite() > 0 || state() != ConnectedState)
        return QTcpSocket::writeData(data, size);
    ssize_t sent = 0;
    do {
        sent = ::send(int(socketDescriptor()), data, size_t(size), MSG_NOSIGNAL | MSG_DONTWAIT);
    } while (sent < 0 && errno == EINTR);
    if (sent == size)
        return size;
    // The rest waits in Qt's buffer; a failure shows on Qt's own write, as always.
    const qint64 taken = sent > 0 ? sent : 0;
    const qint64 buffered = QTcpSocket::writeData(data + taken, size - taken);
    return buffered < 0 ? (taken > 0 ? taken : -1) : taken + buffered;
}
