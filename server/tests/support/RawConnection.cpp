/*
 * Speaks HTTP by hand over a blocking socket. receive() collects bytes until the head and the
 * announced body are in, the peer closes or the time is up, then splits them into status, head and
 * body. Its elapsed time counts from the constructor, not from the last send().
 */
#include "RawConnection.h"

#include <QUrl>

RawConnection::RawConnection(const QString& base, const QHostAddress& from)
{
    const QUrl url(base);
    // Binding before connecting is what sets the source address the server sees.
    m_socket.bind(from);
    m_socket.connectToHost(url.host(), quint16(url.port()));
    m_socket.waitForConnected(3000);
    m_started.start();
}

void RawConnection::send(const QByteArray& bytes)
{
    m_socket.write(bytes);
    m_socket.waitForBytesWritten(3000);
}

RawConnection::Answer RawConnection::receive(int timeoutMs)
{
    Answer answer;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        const qsizetype headEnd = m_received.indexOf("\r\n\r\n");
        if (headEnd >= 0) {
            const QByteArray head = m_received.first(headEnd).toLower();
            const qsizetype at = head.indexOf("content-length:");
            const qint64 length =
                at < 0 ? 0 : head.mid(at + 15, head.indexOf('\r', at) - at - 15).trimmed().toLongLong();
            // With the blank line at 100 and a length of 20, 124 bytes make a whole answer. A head
            // without Content-Length waits for no body.
            if (m_received.size() >= headEnd + 4 + length)
                break;
        }
        if (m_socket.state() != QAbstractSocket::ConnectedState) {
            answer.closed = true;
            break;
        }
        // At least 1 ms, because -1 would make Qt wait without limit.
        if (m_socket.waitForReadyRead(int(std::max<qint64>(1, timeoutMs - timer.elapsed()))))
            m_received += m_socket.readAll();
    }
    m_received += m_socket.readAll();
    if (m_socket.state() != QAbstractSocket::ConnectedState)
        answer.closed = true;
    answer.elapsedMs = m_started.elapsed();
    const qsizetype headEnd = m_received.indexOf("\r\n\r\n");
    if (m_received.startsWith("HTTP/1.1 ") && headEnd > 0) {
        answer.status = m_received.mid(9, 3).toInt();
        answer.head = m_received.first(headEnd);
        answer.body = m_received.sliced(headEnd + 4);
    }
    m_received.clear();
    return answer;
}

bool RawConnection::waitForClose(int timeoutMs)
{
    // Waiting on a socket already unconnected would report failure, so that case is answered
    // first.
    if (m_socket.state() == QAbstractSocket::UnconnectedState)
        return true;
    return m_socket.waitForDisconnected(timeoutMs);
}

// The path goes into the request line as given, so it must include /quorina/ itself.
QByteArray RawConnection::formRequest(const QString& path, const QByteArray& body)
{
    return "POST " + path.toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
           "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\n\r\n" + body;
}
