/*
 * Stamps each connection with the scheduler's time and parents it to the socket; the list holds
 * guarded pointers, so a deleted connection turns null but still counts as an attempt.
 */
#include "FakeLiveSocket.h"

#include "time/Scheduler.h"

FakeLiveConnection::FakeLiveConnection(const QUrl& url, const QByteArray& cookie, qint64 startedAt, QObject* parent)
    : LiveConnection(parent), m_url(url), m_cookie(cookie), m_startedAt(startedAt)
{
}

LiveConnection* FakeLiveSocket::connectTo(const QUrl& url, const QByteArray& cookie)
{
    auto* connection = new FakeLiveConnection(url, cookie, Scheduler::instance()->now(), this);
    m_connections.append(connection);
    return connection;
}
