#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QString>
#include <QTcpSocket>

// One TCP connection to the test server that sends exactly the bytes a test gives,
// from a chosen loopback address (127.0.0.2, … stand for other clients), and reads
// what comes back until the server closes or a time runs out.
class RawConnection {
public:
    struct Answer {
        int status = 0;  // 0: no HTTP answer
        QByteArray head; // the status line and the header lines, as they came
        QByteArray body;
        bool closed = false; // the server closed the connection
        qint64 elapsedMs = 0;
    };

    RawConnection(const QString& base, const QHostAddress& from = QHostAddress::LocalHost);

    bool isConnected() const { return m_socket.state() == QAbstractSocket::ConnectedState; }
    void send(const QByteArray& bytes);
    // Reads until one whole answer has arrived or the server closed, at most timeoutMs.
    Answer receive(int timeoutMs);
    // True when the server closes the connection within timeoutMs.
    bool waitForClose(int timeoutMs);

    // A form POST to /quorina/SCRIPT with Content-Length, for the one-shot exchanges.
    static QByteArray formRequest(const QString& path, const QByteArray& body);

private:
    QTcpSocket m_socket;
    QByteArray m_received;
    QElapsedTimer m_started;
};
