/*
 * Opens a WebSocket to the live channel and records what its signals report. The waits run the
 * event loop until the recorded frames or the close flag satisfy them, so nothing arrives unless a
 * test waits or runs the loop itself.
 */
#include "LiveClient.h"

#include <QJsonDocument>
#include <QNetworkRequest>
#include <QTest>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

LiveClient::LiveClient(const QString& base, const QByteArray& token)
{
    QUrl url(base + u"/quorina/live"_s);
    url.setScheme(u"ws"_s);
    QNetworkRequest request(url);
    if (!token.isEmpty())
        request.setRawHeader("Cookie", "TSR_SESSION=" + token);
    connect(&m_socket, &QWebSocket::connected, this, [this] { m_connected = true; });
    connect(&m_socket, &QWebSocket::disconnected, this, [this] { m_closed = true; });
    connect(&m_socket, &QWebSocket::textMessageReceived, this,
            [this](const QString& text) { m_frames.append(QJsonDocument::fromJson(text.toUtf8()).object()); });
    m_socket.open(request);
}

bool LiveClient::waitForFrames(qsizetype count, int timeoutMs)
{
    // A close ends the wait early, so the count is checked again. Frames are counted since the
    // connection opened, not since this call.
    return QTest::qWaitFor([&] { return m_frames.size() >= count || m_closed; }, timeoutMs) && m_frames.size() >= count;
}

bool LiveClient::waitForClose(int timeoutMs)
{
    return QTest::qWaitFor([&] { return m_closed; }, timeoutMs);
}

QByteArray LiveClient::tokenOf(const QByteArray& setCookie)
{
    const QByteArray pair = setCookie.split(';').first().trimmed();
    // 12 is the length of "TSR_SESSION=".
    return pair.startsWith("TSR_SESSION=") ? pair.sliced(12) : QByteArray();
}
