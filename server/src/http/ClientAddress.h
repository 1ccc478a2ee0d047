#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QString>

// The address a request is counted under (the sign-in throttle, connection shares). Behind a reverse
// proxy every peer is the proxy, so a peer named in trustedProxies is looked
// through: the client is the rightmost X-Forwarded-For hop that is not itself a
// trusted proxy. Hops left of it were written by the client and are never believed.
// Any other peer's X-Forwarded-For is ignored.
class ClientAddress {
public:
    static QString of(const QHostAddress& peer, const QByteArray& forwardedFor,
                      const QList<QHostAddress>& trustedProxies);
    // The address a new connection is counted under before it sends anything: the
    // peer's, or empty for a trusted proxy, whose client each request names.
    static QString ofConnection(const QHostAddress& peer, const QList<QHostAddress>& trustedProxies);
};
