#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QTcpServer>
#include <QUrl>

#include <functional>

class QTcpSocket;

// A loopback HTTP server that answers each path as the test scripted it, and
// records every request it received. Delays run on real time, so a client on
// manual time can be made to wait past its own time-out.
class ScriptedHttpServer : public QObject {
    Q_OBJECT
public:
    enum class Kind {
        Reply,     // status, content type and body as given
        Truncated, // announces the whole body, sends half of it, closes
        Close,     // reads the request and closes without a word
        Reset,     // reads the request and resets the connection
    };
    struct Answer {
        Kind kind = Kind::Reply;
        QByteArray body;
        QByteArray contentType = "application/json; charset=utf-8";
        int status = 200;
        int delayMs = 0;           // < 0: held until releaseHeld()
        bool keepAlive = false;    // leaves the connection open for the next request
        QList<QByteArray> headers; // further header lines, e.g. "Set-Cookie: a=b; Path=/"
    };
    struct Request {
        QByteArray method;
        QByteArray target;                     // path and query as sent
        QHash<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
        QString path() const { return QUrl(QString::fromLatin1(target)).path(); }
    };

    explicit ScriptedHttpServer(QObject* parent = nullptr);
    ~ScriptedHttpServer() override;

    // The base address, e.g. http://127.0.0.1:41234
    QString baseUrl() const;
    QString url(const QString& path) const { return baseUrl() + path; }

    void script(const QString& path, const Answer& answer);
    void json(const QString& path, const QByteArray& text, int delayMs = 0);
    // Answers each request for `path` with what `make` returns for it (a server with state).
    void respond(const QString& path, std::function<Answer(const Request&)> make);
    void clear();

    // Stops taking connections, as a stopped server: connecting is refused.
    void stopListening();
    // Takes connections again on the same port; false when it is taken.
    bool listenAgain();

    // Sends the held answers to requests for `path` now (all of them for an empty path).
    void releaseHeld(const QString& path = {});
    const QList<Request>& received() const { return m_received; }
    // How many requests for `path` have come.
    int arrivals(const QString& path) const;
    // Answers written in full (or cut short, for Truncated).
    int answered() const { return m_answered; }
    // Connections accepted.
    int connections() const { return m_connections; }

private:
    struct Held {
        QTcpSocket* socket;
        QString path;
        Answer answer;
    };
    void accept();
    void readFrom(QTcpSocket* socket);
    bool takeRequest(QByteArray& buffer, Request& out) const;
    void answer(QTcpSocket* socket, const QString& path, const Answer& a);
    void write(QTcpSocket* socket, const Answer& a);

    QTcpServer m_server;
    quint16 m_port = 0; // while not listening
    QHash<QString, Answer> m_scripts;
    QHash<QString, std::function<Answer(const Request&)>> m_responders;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QList<Held> m_held;
    QList<Request> m_received;
    int m_answered = 0;
    int m_connections = 0;
};
