#pragma once

#include "LiveSocket.h"

// The live channel over QWebSocket.
class QtLiveSocket : public LiveSocket {
    Q_OBJECT
public:
    using LiveSocket::LiveSocket;

    LiveConnection* connectTo(const QUrl& url, const QByteArray& cookie) override;
};
