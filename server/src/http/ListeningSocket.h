#pragma once

#include <QHostAddress>
#include <QString>

// A listening TCP socket that several threads' servers can each hold on the same
// address and port (SO_REUSEPORT): the kernel spreads new connections over them.
class ListeningSocket {
public:
    // -1 (with *error) when it cannot listen. port 0 picks a free port; *boundPort
    // tells which.
    static int open(const QHostAddress& address, quint16 port, quint16* boundPort, QString* error);
};
