#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QWebSocket>

// One connection to the test server's live channel, as the app opens it: the session
// cookie in the upgrade request. It keeps every text frame received and how it ended.
class LiveClient : public QObject {
    Q_OBJECT
public:
    // token: the TSR_SESSION value, empty for a request without the cookie.
    LiveClient(const QString& base, const QByteArray& token);

    // True once `count` frames in all have arrived, waiting at most timeoutMs.
    bool waitForFrames(qsizetype count, int timeoutMs = 5000);
    // True when the connection is closed within timeoutMs (by either side).
    bool waitForClose(int timeoutMs = 5000);
    bool isOpen() const { return m_socket.state() == QAbstractSocket::ConnectedState; }

    const QList<QJsonObject>& frames() const { return m_frames; }
    QJsonObject last() const { return m_frames.isEmpty() ? QJsonObject() : m_frames.last(); }
    int closeCode() const { return int(m_socket.closeCode()); }
    bool everConnected() const { return m_connected; }
    QWebSocket& socket() { return m_socket; }

    // The session token in a sign-in's Set-Cookie header.
    static QByteArray tokenOf(const QByteArray& setCookie);

private:
    QWebSocket m_socket;
    QList<QJsonObject> m_frames;
    bool m_connected = false;
    bool m_closed = false;
};
