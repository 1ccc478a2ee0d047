/*
 * Takes loopback connections, gathers each socket's bytes until a whole request is there, records
 * it and sends the answer set for its path. accept() wires the sockets, readFrom() takes the
 * request and picks the answer, answer() decides when it goes out and write() puts it on the wire.
 * Buffers and held answers belong to a socket and are dropped when it is destroyed.
 */
#include "ScriptedHttpServer.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <sys/socket.h>

namespace {
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}
} // namespace

ScriptedHttpServer::ScriptedHttpServer(QObject* parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &ScriptedHttpServer::accept);
    // Port 0 lets the system pick a free port, which baseUrl() then reports.
    if (!m_server.listen(QHostAddress::LocalHost, 0))
        qFatal("scripted server: %s", qPrintable(m_server.errorString()));
}

QString ScriptedHttpServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server.isListening() ? m_server.serverPort() : m_port);
}

void ScriptedHttpServer::stopListening()
{
    // Read before close(), because a closed server reports port 0; baseUrl() and listenAgain()
    // need the old number.
    m_port = m_server.serverPort();
    m_server.close();
}

bool ScriptedHttpServer::listenAgain()
{
    return m_server.listen(QHostAddress::LocalHost, m_port);
}

void ScriptedHttpServer::script(const QString& path, const Answer& answer)
{
    m_scripts.insert(path, answer);
}

void ScriptedHttpServer::respond(const QString& path, std::function<Answer(const Request&)> make)
{
    m_responders.insert(path, std::move(make));
}

void ScriptedHttpServer::json(const QString& path, const QByteArray& text, int delayMs)
{
    Answer a;
    a.body = text;
    a.delayMs = delayMs;
    script(path, a);
}

void ScriptedHttpServer::clear()
{
    // Held answers are dropped unsent. Open sockets and their partly read buffers stay, and an
    // answer whose delay is already running is still sent and counted.
    m_scripts.clear();
    m_responders.clear();
    m_held.clear();
    m_received.clear();
    m_answered = 0;
    m_connections = 0;
}

int ScriptedHttpServer::arrivals(const QString& path) const
{
    int n = 0;
    for (const Request& r : m_received)
        n += r.path() == path;
    return n;
}

void ScriptedHttpServer::releaseHeld(const QString& path)
{
    // The matches leave m_held before the first one is written, so each is sent once and the list
    // is not walked while write() runs.
    QList<Held> due;
    m_held.removeIf([&](const Held& h) {
        const bool match = path.isEmpty() || h.path == path;
        if (match)
            due.append(h);
        return match;
    });
    for (const Held& h : std::as_const(due))
        write(h.socket, h.answer);
}

ScriptedHttpServer::~ScriptedHttpServer()
{
    // Open sockets belong to the listening server, which goes after our own
    // members: let them go first, while the tables they report to still exist.
    const QList<QTcpSocket*> sockets = m_server.findChildren<QTcpSocket*>();
    for (QTcpSocket* socket : sockets) {
        socket->disconnect(this);
        delete socket;
    }
}

void ScriptedHttpServer::accept()
{
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        ++m_connections;
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // The socket is already being destroyed here, so its pointer serves only as a key and must
        // not be used to reach the object.
        connect(socket, &QObject::destroyed, this, [this, socket] {
            m_buffers.remove(socket);
            m_held.removeIf([socket](const Held& h) { return h.socket == socket; });
        });
    }
}

void ScriptedHttpServer::readFrom(QTcpSocket* socket)
{
    // A request may come in several pieces; the buffer keeps them between calls until
    // takeRequest() finds it whole.
    QByteArray& buffer = m_buffers[socket];
    buffer += socket->readAll();
    Request request;
    if (!takeRequest(buffer, request))
        return;
    m_received.append(request);
    Answer a;
    a.body = "not scripted";
    a.contentType = "text/plain";
    a.status = 404;
    // A responder wins over a scripted answer, and a path with neither gets the 404.
    a = m_scripts.value(request.path(), a);
    if (const auto make = m_responders.constFind(request.path()); make != m_responders.cend())
        a = (*make)(request);
    answer(socket, request.path(), a);
}

// Cuts one request off the front of the buffer, or returns false and leaves the buffer as it was.
// For "POST /a HTTP/1.1" with the one header "Content-Length: 5", the blank line is found at 35,
// the body starts at 39, and the request is whole once 44 bytes are in.
bool ScriptedHttpServer::takeRequest(QByteArray& buffer, Request& out) const
{
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return false;
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> start = lines.value(0).trimmed().split(' ');
    out.method = start.value(0);
    out.target = start.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            out.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    // Names were stored in lower case, so the lookup works however the client wrote them. Without
    // the header the body counts as empty.
    const qsizetype length = out.headers.value("content-length", "0").toLongLong();
    const qsizetype bodyStart = headerEnd + 4;
    if (buffer.size() - bodyStart < length)
        return false;
    out.body = buffer.mid(bodyStart, length);
    buffer.remove(0, bodyStart + length);
    return true;
}

void ScriptedHttpServer::answer(QTcpSocket* socket, const QString& path, const Answer& a)
{
    if (a.delayMs < 0) {
        m_held.append({socket, path, a});
        return;
    }
    if (a.delayMs == 0) {
        write(socket, a);
        return;
    }
    // The client may hang up during the delay and the socket be deleted; the guard is then null
    // and nothing is written.
    QTimer::singleShot(a.delayMs, this, [this, guard = QPointer<QTcpSocket>(socket), a] {
        if (guard)
            write(guard, a);
    });
}

void ScriptedHttpServer::write(QTcpSocket* socket, const Answer& a)
{
    ++m_answered;
    if (a.kind == Kind::Close || a.kind == Kind::Reset) {
        if (a.kind == Kind::Reset) {
            // Closing with a zero linger time sends a reset rather than an orderly end.
            const linger now{1, 0};
            ::setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &now, sizeof now);
        }
        socket->abort();
        socket->deleteLater();
        return;
    }
    QByteArray out = "HTTP/1.1 " + QByteArray::number(a.status) + ' ' + reasonPhrase(a.status) + "\r\n";
    out += "Content-Type: " + a.contentType + "\r\n";
    // Truncated announces the full size too: a body of 10 bytes is announced as 10 but only 5 are
    // sent, so the client sees the connection end early.
    out += "Content-Length: " + QByteArray::number(a.body.size()) + "\r\n";
    for (const QByteArray& header : a.headers)
        out += header + "\r\n";
    out += a.keepAlive && a.kind == Kind::Reply ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    out += a.kind == Kind::Truncated ? a.body.left(a.body.size() / 2) : a.body;
    socket->write(out);
    socket->flush();
    // disconnectFromHost() lets bytes still waiting go out before it closes, where abort() would
    // drop them.
    if (!a.keepAlive || a.kind != Kind::Reply)
        socket->disconnectFromHost();
}
