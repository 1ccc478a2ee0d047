/*
 * Runs the data server as a child process and talks to it over HTTP from the test's own thread.
 * start() launches it, reads the address from its first output line and only then creates the
 * network manager that fetch() needs. The journal methods each fetch the server's whole record
 * anew and filter it here, so their results are snapshots. stop() drops the network manager before
 * ending the process, after which those methods return empty results.
 */
#include "DataServerProcess.h"
#include "testing/ServerStop.h"

#include "static/GlobalConstant.h"

#include <sys/prctl.h>

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTimer>
#include <csignal>

namespace {
// Applied twice in start(), once to launching the process and once to waiting for its address, so
// a slow start may take up to twice this long.
constexpr int START_MS = 15000;
constexpr int STOP_MS = 5000;
constexpr int FETCH_MS = 5000;
constexpr int COMMAND_MS = 60000;

const QString ClockFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");

// Reads an array of two-element arrays, keeping order and repeated names: [["a","1"],["a","2"]]
// gives two pairs. A value that is not an array gives an empty list, and a missing element gives
// an empty string.
DataServerProcess::Pairs pairsOf(const QJsonValue& value)
{
    DataServerProcess::Pairs pairs;
    for (const QJsonValue& pair : value.toArray()) {
        const QJsonArray kv = pair.toArray();
        pairs.append({kv.at(0).toString(), kv.at(1).toString()});
    }
    return pairs;
}

QStringList firsts(const DataServerProcess::Pairs& pairs)
{
    QStringList names;
    for (const auto& pair : pairs)
        names.append(pair.first);
    return names;
}

// The first match wins when a name is repeated. An absent name and an empty value both give an
// empty string; hasField() tells them apart for form fields.
QString valueOf(const DataServerProcess::Pairs& pairs, const QString& name)
{
    for (const auto& pair : pairs)
        if (pair.first == name)
            return pair.second;
    return {};
}
} // namespace

QString DataServerProcess::Request::script() const
{
    // Everything after the last slash, so a path that ends in a slash gives an empty name.
    return path.section(QLatin1Char('/'), -1);
}

QStringList DataServerProcess::Request::queryKeys() const
{
    return firsts(query);
}

QStringList DataServerProcess::Request::fieldNames() const
{
    return firsts(fields);
}

bool DataServerProcess::Request::hasField(const QString& name) const
{
    return fieldNames().contains(name);
}

QString DataServerProcess::Request::field(const QString& name) const
{
    return valueOf(fields, name);
}

QString DataServerProcess::Request::queryValue(const QString& key) const
{
    return valueOf(query, key);
}

DataServerProcess::DataServerProcess(const QDateTime& now, const QStringList& extra) : m_now(now), m_extra(extra)
{
    // The server's diagnostics go to the test's own output.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A test that dies (a sanitizer's abort) must not leave its server behind, holding
    // the test runner's output pipe open: the server goes with its parent.
    m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

DataServerProcess::~DataServerProcess()
{
    // Done in the body, while the members still exist, so the server is stopped before its
    // temporary data directory is removed.
    stop();
}

QString DataServerProcess::binary()
{
#ifdef TSR_DATA_SERVER_BIN
    return QStringLiteral(TSR_DATA_SERVER_BIN);
#else
    return {};
#endif
}

QString DataServerProcess::demoUser()
{
#ifdef TSR_DEMO_USER
    return QStringLiteral(TSR_DEMO_USER);
#else
    return {};
#endif
}

QString DataServerProcess::demoPassword()
{
#ifdef TSR_DEMO_PASSWORD
    return QStringLiteral(TSR_DEMO_PASSWORD);
#else
    return {};
#endif
}

bool DataServerProcess::start()
{
    if (binary().isEmpty()) {
        m_error = QStringLiteral("built without tessara-data-server");
        return false;
    }
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary data directory");
        return false;
    }
    // Port 0 lets the system pick a free port, so servers running side by side do not collide; the
    // real port is known only from the line readAddress() parses.
    QStringList args{"--host", "127.0.0.1", "--port", "0", "--data-dir", m_dir.path()};
    args += QStringList{"--seed", "--strict", "--journal"};
    if (m_now.isValid())
        args << "--now" << m_now.toString(ClockFormat);
    m_process.start(binary(), args + m_extra);
    if (!m_process.waitForStarted(START_MS)) {
        m_error = m_process.errorString();
        return false;
    }
    if (!readAddress()) {
        stop();
        return false;
    }
    // Created last, so fetch() returns nothing until there is an address to send to.
    m_net = std::make_unique<QNetworkAccessManager>();
    return true;
}

bool DataServerProcess::readAddress()
{
    static const QRegularExpression Listening(
        QStringLiteral("^tessara-data-server listening on (http://[^/\\s]+)/\\s*$"));
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.start(START_MS);
    // Output may arrive in pieces, so a successful wait does not yet mean a whole line. Each round
    // waits only for what is left of the one deadline, which keeps partial output from extending
    // it.
    while (!m_process.canReadLine()) {
        const int left = deadline.remainingTime();
        if (left <= 0 || m_process.state() != QProcess::Running || !m_process.waitForReadyRead(left)) {
            // A last chunk may have arrived together with the exit.
            if (m_process.canReadLine())
                break;
            m_error = QStringLiteral("the server did not report its address");
            return false;
        }
    }
    const QString line = QString::fromUtf8(m_process.readLine());
    const QRegularExpressionMatch match = Listening.match(line);
    if (!match.hasMatch()) {
        m_error = QStringLiteral("unexpected first line: ") + line.trimmed();
        return false;
    }
    m_baseUrl = match.captured(1);
    // Later output is not needed, but must be drained so the server never blocks on a full pipe.
    QObject::connect(&m_process, &QProcess::readyReadStandardOutput, &m_process,
                     [this] { m_process.readAllStandardOutput(); });
    return true;
}

void DataServerProcess::stop()
{
    // Deleting the manager also deletes the replies it owns, so no request outlives the server.
    m_net.reset();
    ServerStop::stopAndCheck(m_process, STOP_MS, {});
}

bool DataServerProcess::isRunning() const
{
    return m_process.state() == QProcess::Running;
}

void DataServerProcess::configureApp() const
{
    GlobalConstant::configure(m_baseUrl, m_baseUrl, m_baseUrl);
}

// Makes an asynchronous request look synchronous by spinning a local event loop until the reply
// finishes or FETCH_MS passes. An empty result may mean no running session, a timeout or an empty
// body. Other events, such as the app's timers and network replies, are still handled meanwhile.
QByteArray DataServerProcess::fetch(const QByteArray& verb, const QString& path)
{
    if (!m_net)
        return {};
    QNetworkReply* reply = m_net->sendCustomRequest(QNetworkRequest(QUrl(m_baseUrl + path)), verb);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The loop is the timer's context object, so a reply that comes first leaves no timer behind
    // to fire on a dead loop.
    QTimer::singleShot(FETCH_MS, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // A reply cut off by the timeout is discarded whole, so callers never parse half a document.
    const QByteArray body = reply->isFinished() ? reply->readAll() : QByteArray();
    reply->abort();
    reply->deleteLater();
    return body;
}

QList<DataServerProcess::Request> DataServerProcess::journal()
{
    QList<Request> requests;
    // An empty or unparsable body becomes an empty array, so a failed fetch looks the same as a
    // journal without requests.
    for (const QJsonValue& value : QJsonDocument::fromJson(fetch("GET", QStringLiteral("/_journal"))).array()) {
        const QJsonObject entry = value.toObject();
        requests.append({entry.value(QStringLiteral("method")).toString(),
                         entry.value(QStringLiteral("path")).toString(), pairsOf(entry.value(QStringLiteral("query"))),
                         pairsOf(entry.value(QStringLiteral("fields"))),
                         entry.value(QStringLiteral("bodySize")).toInteger(),
                         entry.value(QStringLiteral("contentType")).toString()});
    }
    return requests;
}

QList<DataServerProcess::Request> DataServerProcess::scriptRequests()
{
    QList<Request> requests = journal();
    requests.removeIf([](const Request& r) { return !r.script().endsWith(QStringLiteral(".php")); });
    return requests;
}

QList<DataServerProcess::Request> DataServerProcess::requestsTo(const QString& script)
{
    QList<Request> requests = journal();
    requests.removeIf([&script](const Request& r) { return r.script() != script; });
    return requests;
}

DataServerProcess::Request DataServerProcess::lastRequest(const QString& script)
{
    const QList<Request> requests = journal();
    // Walks from the newest entry back, since the journal is oldest first.
    for (auto it = requests.crbegin(); it != requests.crend(); ++it)
        if (it->script() == script)
            return *it;
    return {};
}

void DataServerProcess::clearJournal()
{
    // Waits for the reply, so requests a test sends afterwards are not wiped by a late clearing.
    fetch("DELETE", QStringLiteral("/_journal"));
}

QStringList DataServerProcess::statQueries()
{
    QStringList queries;
    for (const QJsonValue& value : QJsonDocument::fromJson(fetch("GET", QStringLiteral("/Statistics/queries"))).array())
        queries.append(value.toString());
    return queries;
}

// A separate, short-lived process that shares only the data directory with the running server;
// none of start()'s other options are passed. `output` is filled even on failure, with whatever
// was printed up to then.
bool DataServerProcess::runCommand(const QStringList& args, QString* output) const
{
    QProcess command;
    command.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    command.start(binary(), QStringList(args) << QStringLiteral("--data-dir") << m_dir.path());
    const bool done = command.waitForFinished(COMMAND_MS);
    if (output)
        *output = QString::fromUtf8(command.readAllStandardOutput());
    // A timeout, a failure to start, a crash and a non-zero exit code all give false.
    return done && command.exitStatus() == QProcess::NormalExit && command.exitCode() == 0;
}
