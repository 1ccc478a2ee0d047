/*
 * Turns a socket's peer and the forwarded header into the one address a client is counted under.
 * Addresses are brought to one plain form before they are compared, so both spellings of an IPv4
 * client share one count.
 */
#include "ClientAddress.h"

#include <QByteArrayList>

namespace {

// An IPv4 client on a dual-stack socket is counted under its IPv4 address.
QHostAddress plain(const QHostAddress& address)
{
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4) : address;
}

bool trusted(const QHostAddress& address, const QList<QHostAddress>& trustedProxies)
{
    for (const QHostAddress& proxy : trustedProxies) {
        // The caller passes address already through plain(); the listed proxy gets the same here,
        // or its IPv6-mapped form would not match.
        if (plain(proxy).isEqual(address))
            return true;
    }
    return false;
}

} // namespace

QString ClientAddress::of(const QHostAddress& peer, const QByteArray& forwardedFor,
                          const QList<QHostAddress>& trustedProxies)
{
    QHostAddress client = plain(peer);
    if (!trusted(client, trustedProxies))
        return client.toString();
    const QByteArrayList hops = forwardedFor.split(',');
    // With P and Q trusted, peer P and the header "A, B, Q" give B: Q is passed over, B stops the
    // walk, A is not read.
    for (auto hop = hops.crbegin(); hop != hops.crend(); ++hop) {
        const QHostAddress named(QString::fromLatin1(hop->trimmed()));
        // A hop that is no address: the proxy's own view ends here.
        if (named.isNull())
            break;
        client = plain(named);
        if (!trusted(client, trustedProxies))
            break;
    }
    return client.toString();
}

QString ClientAddress::ofConnection(const QHostAddress& peer, const QList<QHostAddress>& trustedProxies)
{
    const QHostAddress client = plain(peer);
    return trusted(client, trustedProxies) ? QString() : client.toString();
}
