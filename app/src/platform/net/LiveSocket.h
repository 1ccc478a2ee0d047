#pragma once

#include "ServiceSlot.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

// One WebSocket connection the server pushes text frames over. It ends with
// exactly one of refused() (the upgrade was answered without upgrading) and
// closed() (it could not be made, or it ended after opened()); nothing follows.
// Deleting it closes it without a signal.
class LiveConnection : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Sends a ping; the server's pong comes as pongReceived(). Does nothing
    // unless the connection is open.
    virtual void ping() = 0;

signals:
    void opened();
    void textReceived(const QString& text);
    void pongReceived();
    // `status` is the HTTP status of the answer (404: the server has no such
    // channel), 0 when the answer gave none.
    void refused(int status);
    void closed();
};

// The transport of the live channel: WebSocket upgrades to the data server.
class LiveSocket : public QObject {
    Q_OBJECT
public:
    static LiveSocket* instance() { return slot.find(); }
    static inline ServiceSlot<LiveSocket> slot;

    // Starts an upgrade request to `url` (ws or wss) carrying `cookie` as its
    // Cookie header (none when empty). The caller owns the connection; the
    // transport is only its QObject parent.
    [[nodiscard]] virtual LiveConnection* connectTo(const QUrl& url, const QByteArray& cookie) = 0;
};
