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
    // False (with *error) when something listens on address:port already. The shared
    // sockets would quietly share the port with another process of the same user.
    static bool isFree(const QHostAddress& address, quint16 port, QString* error);
};
