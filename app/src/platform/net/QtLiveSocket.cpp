#include "QtLiveSocket.h"

#include <QNetworkRequest>
#include <QRegularExpression>
#include <QWebSocket>

#include <utility>

namespace {

class QtLiveConnection : public LiveConnection {
public:
    QtLiveConnection(const QNetworkRequest& request, QObject* parent) : LiveConnection(parent)
    {
        connect(&m_socket, &QWebSocket::connected, this, &LiveConnection::opened);
        connect(&m_socket, &QWebSocket::textMessageReceived, this, &LiveConnection::textReceived);
        connect(&m_socket, &QWebSocket::pong, this, [this] { emit pongReceived(); });
        connect(&m_socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
                [this] { endWithError(); });
        connect(&m_socket, &QWebSocket::disconnected, this, [this] { end(); });
        m_socket.open(request);
    }
    ~QtLiveConnection() override
    {
        m_socket.disconnect(this);
        m_socket.abort();
    }

    void ping() override
    {
        if (m_socket.state() == QAbstractSocket::ConnectedState)
            m_socket.ping();
    }

private:
    // The socket tells a refused upgrade only in its error text ("… status code: 404 (Not Found)."),
    // which is the one place the answer's status appears.
    [[nodiscard]] int refusalStatus() const
    {
        static const QRegularExpression status(QStringLiteral("status code: (\\d{3})"));
        const QRegularExpressionMatch match = status.match(m_socket.errorString());
        return match.hasMatch() ? match.captured(1).toInt() : 0;
    }

    void endWithError()
    {
        if (std::exchange(m_ended, true))
            return;
        if (const int status = refusalStatus(); status != 0)
            emit refused(status);
        else
            emit closed();
    }

    void end()
    {
        if (!std::exchange(m_ended, true))
            emit closed();
    }

    QWebSocket m_socket;
    bool m_ended = false;
};

} // namespace

LiveConnection* QtLiveSocket::connectTo(const QUrl& url, const QByteArray& cookie)
{
    QNetworkRequest request(url);
    if (!cookie.isEmpty())
        request.setRawHeader(QByteArrayLiteral("Cookie"), cookie);
    return new QtLiveConnection(request, this);
}
