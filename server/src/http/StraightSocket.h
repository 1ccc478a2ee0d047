#pragma once

#include <QTcpSocket>

// A TCP socket that, once told to, hands what is written to the kernel at once when
// nothing written earlier still waits in Qt's write buffer, and buffers only what the
// kernel does not take then (as Qt's own unbuffered TCP sockets do). Qt keeps a 32 KB
// write chunk for every socket that ever buffered; a live connection, which writes a
// few small frames now and then, thus never needs one.
class StraightSocket : public QTcpSocket {
    Q_OBJECT
public:
    using QTcpSocket::QTcpSocket;

    void writeStraight() { m_straight = true; }

protected:
    qint64 writeData(const char* data, qint64 size) override;

private:
    bool m_straight = false;
};
