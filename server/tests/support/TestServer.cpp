/*
 * Runs the server binary as a child process and talks to it over HTTP. start() learns the port
 * from the first output line and stores the base address that clients put before their paths, so
 * it must succeed before a client sends anything. Client calls go through send(), which blocks in
 * a local event loop; login() keeps the doctor id and cookie that later calls use.
 */
#include "TestServer.h"
#include "ServerBuildSettings.h"
#include "core/Sessions.h"
#include "http/FormCodec.h"
#include "testing/ServerStop.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

// Arguments given to the constructor replace this whole set; a test that wants one more flag has
// to append to it.
QStringList TestServer::defaultArguments()
{
    return {u"--seed"_s, u"--strict"_s, u"--journal"_s, u"--now"_s, QString::fromLatin1(Now)};
}

TestServer::TestServer(QStringList arguments) : m_arguments(std::move(arguments)) {}

// Keeps a pointer to the other server and asks it for the data directory and store each time, so
// that server must outlive this one. The log still goes to this object's own directory.
TestServer::TestServer(const TestServer& sameClinic, QStringList arguments)
    : m_arguments(std::move(arguments)), m_sameClinic(&sameClinic)
{
}

// Stopping comes first, so that the log is complete when read and the process is gone before the
// members remove the temporary directory.
TestServer::~TestServer()
{
    stop();
    // The server's own account of what failed, for the CI log.
    QFile log(m_dir.filePath(u"server.log"_s));
    if (!log.open(QIODevice::ReadOnly))
        return;
    while (!log.atEnd()) {
        const QByteArray line = log.readLine();
        if (line.contains(" failed: "))
            std::fprintf(stderr, "server log: %s", line.constData());
    }
}

void TestServer::stop()
{
    ServerStop::stopAndCheck(m_process, 3000, m_dir.filePath(u"server.log"_s));
}

// Returns true once the server has announced its address; on false, errorString() tells why. Each
// start writes server.log afresh, so after a restart it holds only the latest run.
bool TestServer::start()
{
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.setReadChannel(QProcess::StandardOutput);
    // The server logs every request; a pipe nobody reads would fill up and stall it.
    m_process.setStandardErrorFile(m_dir.filePath(u"server.log"_s));
    const QStringList store = storeArguments();
    // Empty store arguments would make the server use SQLite, so a PostgreSQL run without a
    // database must fail here rather than test the wrong store.
    if (TestStore::usesPostgres() && store.isEmpty()) {
        m_error = u"no PostgreSQL database: "_s + m_store.errorString();
        return false;
    }
    if (m_unprivileged && geteuid() == 0) {
        // Runs in the child before the binary is loaded. The group changes first, because after
        // setuid the process would no longer have the right to change it. _exit leaves without
        // running the exit handlers inherited from the test.
        m_process.setChildProcessModifier([] {
            constexpr uid_t Nobody = 65534;
            if (setgid(Nobody) != 0 || setuid(Nobody) != 0)
                _exit(125);
        });
    }
    // Port 0 lets the system choose a free port, so several servers can run side by side.
    m_process.start(QString::fromUtf8(TSR_SERVER_BINARY),
                    QStringList{u"--host"_s, u"127.0.0.1"_s, u"--port"_s, u"0"_s, u"--data-dir"_s, dataDir()} + store +
                        m_arguments);
    // The captured address leaves out the closing slash, since request paths bring their own.
    static const QRegularExpression first(u"^tessara-data-server listening on (http://127\\.0\\.0\\.1:\\d+)/$"_s);
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 20000) {
        if (m_process.canReadLine()) {
            const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
            const QRegularExpressionMatch match = first.match(line);
            if (!match.hasMatch()) {
                m_error = u"unexpected first line: "_s + line;
                return false;
            }
            m_base = match.captured(1);
            return true;
        }
        // A false wait may just mean that 200 ms passed quietly; only together with an ended
        // process is it a failure. The log then becomes the error text.
        if (!m_process.waitForReadyRead(200) && m_process.state() == QProcess::NotRunning) {
            QFile log(m_dir.filePath(u"server.log"_s));
            log.open(QIODevice::ReadOnly);
            m_error = u"server exited: "_s + QString::fromUtf8(log.readAll());
            return false;
        }
    }
    m_error = u"no listening line within 20 s"_s;
    return false;
}

QStringList TestServer::storeArguments() const
{
    return m_sameClinic ? m_sameClinic->storeArguments() : m_store.serverArguments();
}

// Must be called before start(), which reads the flag. As root it checks the execute bit for
// others on the binary and on each directory above it: for /home/ci/build/server that is the file,
// /home/ci/build, /home/ci and /home. Without root the server already runs unprivileged and
// nothing is checked.
bool TestServer::runUnprivileged()
{
    m_unprivileged = true;
    if (geteuid() != 0)
        return true;
    for (QFileInfo step(QString::fromUtf8(TSR_SERVER_BINARY)); !step.isRoot(); step = QFileInfo(step.absolutePath())) {
        if (!step.permission(QFile::ExeOther))
            return false;
    }
    return true;
}

bool TestServer::isRunning() const
{
    return m_process.state() == QProcess::Running;
}

// Starts a separate process on the same data and store, whether or not the server is running. -1
// stands for a command that did not start, crashed or took over 30 seconds; *output is left
// untouched if the wait fails.
int TestServer::runCommand(const QStringList& arguments, QString* output) const
{
    QProcess command;
    command.start(QString::fromUtf8(TSR_SERVER_BINARY),
                  arguments + QStringList{u"--data-dir"_s, dataDir()} + storeArguments());
    if (!command.waitForFinished(30000))
        return -1;
    if (output)
        *output = QString::fromUtf8(command.readAllStandardOutput());
    return command.exitStatus() == QProcess::NormalExit ? command.exitCode() : -1;
}

QByteArray TestClient::Reply::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

QByteArray TestClient::Reply::setCookie(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare("set-cookie", Qt::CaseInsensitive) != 0)
            continue;
        for (const QByteArray& line : value.split('\n')) { // Qt joins repeated Set-Cookie fields so
            // The '=' keeps a cookie whose name merely begins with `name` from matching.
            if (line.startsWith(name + '='))
                return line;
        }
    }
    return {};
}

TestClient::TestClient(const TestServer& server) : m_server(server), m_net(std::make_unique<QNetworkAccessManager>())
{
    m_net->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy); // tests look at redirects themselves
}

QString TestClient::demoUser()
{
    return QString::fromUtf8(ServerBuildSettings::DemoUser);
}

QString TestClient::demoPassword()
{
    return QString::fromUtf8(ServerBuildSettings::DemoPassword);
}

// Sends one request and waits up to 15 seconds for it to finish. Without an HTTP status the reply
// has status 0, and a body that is not a JSON object leaves json empty, so ok() is false.
TestClient::Reply TestClient::send(const QByteArray& verb, const QString& pathAndQuery, const QByteArray& body,
                                   const QByteArray& contentType, const QList<QPair<QByteArray, QByteArray>>& headers)
{
    QNetworkRequest request(QUrl(m_server.base() + pathAndQuery));
    if (!contentType.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    if (!m_handCookie.isEmpty())
        request.setRawHeader("Cookie", m_handCookie);
    QNetworkReply* reply = m_net->sendCustomRequest(request, verb, body);
    // The network manager works through signals, so an event loop has to run here. The timer is
    // tied to the loop and cannot fire after it is gone.
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(15000, &loop, &QEventLoop::quit);
    loop.exec();

    Reply result;
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.body = reply->readAll();
    result.json = QJsonDocument::fromJson(result.body).object();
    for (const auto& [name, value] : reply->rawHeaderPairs())
        result.headers.append({name, value});
    reply->deleteLater();
    return result;
}

TestClient::Reply TestClient::post(const QString& script, const FormFields& fields, const QString& query)
{
    const QString path = u"/quorina/"_s + script + (query.isEmpty() ? QString() : u"?"_s + query);
    const QByteArray body = FormCodec::encode(fields);
    // Without fields there is no body, and the empty type makes send() set no Content-Type.
    return send("POST", path, body, body.isEmpty() ? QByteArray() : "application/x-www-form-urlencoded");
}

TestClient::Reply TestClient::put(const QString& script, const QString& query, const QByteArray& body,
                                  const QByteArray& contentType)
{
    return send("PUT", u"/quorina/"_s + script + u"?"_s + query, body, contentType);
}

TestClient::Reply TestClient::get(const QString& pathAndQuery, const QList<QPair<QByteArray, QByteArray>>& headers)
{
    return send("GET", pathAndQuery, {}, {}, headers);
}

// Success needs both result 1 and a doctor id. The id and cookie are overwritten even when sign-in
// fails, so a failed attempt loses the earlier id.
bool TestClient::login(const QString& user, const QString& password)
{
    const Reply reply = post(u"doctor_login.php"_s, {{u"user"_s, user},
                                                     {u"password"_s, password},
                                                     {u"version"_s, u"1.1.4"_s},
                                                     {u"os"_s, u"Android"_s},
                                                     {u"channel"_s, u"myapp"_s}});
    m_doctorId = reply.json.value(u"uuid"_s).toString();
    m_loginCookie = reply.setCookie(Sessions::CookieName);
    // The cookie jar holds back a Secure cookie over plain http, so the pair is sent by hand:
    // "name=abc; Path=/; Secure" becomes "name=abc".
    if (m_loginCookie.contains("; Secure"))
        m_handCookie = m_loginCookie.left(m_loginCookie.indexOf(';'));
    return reply.ok() && !m_doctorId.isEmpty();
}

// The other client must have called login() itself: its login cookie is read here, not a session
// it took over from a third.
void TestClient::useSessionOf(const TestClient& other)
{
    m_handCookie = other.m_loginCookie.left(other.m_loginCookie.indexOf(';'));
    m_doctorId = other.m_doctorId;
}

bool TestClient::registerDoctor(const QString& account, const QString& password, const QString& name)
{
    const QByteArray body = FormCodec::encode({{u"account"_s, account},
                                               {u"password"_s, password},
                                               {u"password2"_s, password},
                                               {u"name"_s, name},
                                               {u"title"_s, u"主治医师"_s},
                                               {u"hospital"_s, u"测试医院"_s},
                                               {u"department"_s, u"内科"_s}});
    const Reply reply =
        send("POST", u"/kovrim/infocenter/doctorindex.html"_s, body, "application/x-www-form-urlencoded");
    // This page answers with HTML rather than JSON, so the success text in the body decides along
    // with the status.
    return reply.status == 200 && QString::fromUtf8(reply.body).contains(u"注册成功"_s);
}

// A refused or failed request also gives an empty array; use post() where a test must tell that
// from a list without rows.
QJsonArray TestClient::list(const QString& script, const FormFields& fields, const QString& query)
{
    return post(script, fields, query).json.value(u"resultlist"_s).toArray();
}

// Needs an earlier login() or useSessionOf(), as the request carries the stored doctor id.
QJsonArray TestClient::messagesBefore(const QString& patient, const QString& before)
{
    return list(u"message_history.php"_s,
                {{u"uid"_s, patient},
                 {u"did"_s, m_doctorId},
                 {u"before"_s, before},
                 {u"page"_s, u"1"_s},
                 {u"direction"_s, u"1"_s},
                 {u"amount"_s, u"-1"_s}},
                u"rand=0.5"_s);
}
