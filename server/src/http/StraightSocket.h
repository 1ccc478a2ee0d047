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

    // Also turns off the wait for acknowledgements before small segments: a frame is
    // written as header and payload, which must not wait a round trip apart.
    void writeStraight();

protected:
    qint64 writeData(const char* data, qint64 size) override;

private:
    bool m_straight = false;
};
