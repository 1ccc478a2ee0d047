// The live channel's cost and speed on the reference data server. One function per
// measurement, each printing its lines with the goal and whether it is met; main runs
// them in turn.
//
//   ./build/bench/bench_live_latency [idle connections, default 5000]
//
// Idle connections: one server on SQLite, a bounded client on loopback that opens that
// many live connections (signed in, each waits for its hello) in batches; the server's
// resident memory before and after, and a signed-in doctor's reads (doctor_info.php on
// one keep-alive connection, from a thread of its own) while they are all open.
// TSR_BENCH_SERVER names another server binary.
#include "ServerBuildSettings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrlQuery>
#include <QWebSocket>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <sys/resource.h>
#include <thread>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int DefaultIdleConnections = 5000;
constexpr int OpenBatch = 200; // fewer than the server's request connections: each holds one until upgraded
constexpr int OpenTimeoutMs = 60000;
constexpr int ReadSeconds = 10;
constexpr double RssGoalMb = 100.0;
constexpr double ReadP99GoalMs = 20.0;

void printGoal(const char* what, double value, const char* unit, const char* goal, bool met)
{
    std::printf("%-52s %10.1f %-3s goal %-10s %s\n", what, value, unit, goal, met ? "met" : "NOT MET");
    std::fflush(stdout);
}

double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(fraction * double(values.size())))];
}

// The client's own descriptors: one per live connection.
void raiseDescriptorLimit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

// ---------------------------------------------------------------------------
// The server binary on a fresh SQLite store, port 0.

class BenchServer {
public:
    bool start(const QStringList& extra)
    {
        const QString binary = qEnvironmentVariable("TSR_BENCH_SERVER", QString::fromUtf8(TSR_SERVER_BIN));
        m_process.setStandardErrorFile(m_dir.filePath(u"server.log"_s));
        m_process.start(binary, QStringList{u"--port"_s, u"0"_s, u"--data-dir"_s, m_dir.path(), u"--seed"_s} + extra);
        static const QRegularExpression first(u"listening on (http://127\\.0\\.0\\.1:\\d+)/"_s);
        QElapsedTimer started;
        started.start();
        while (started.elapsed() < 30000 && m_process.state() != QProcess::NotRunning) {
            if (!m_process.canReadLine())
                m_process.waitForReadyRead(200);
            const QRegularExpressionMatch match = first.match(QString::fromUtf8(m_process.readLine()));
            if (match.hasMatch()) {
                m_base = match.captured(1);
                return true;
            }
        }
        return false;
    }

    ~BenchServer()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
    }

    QString base() const { return m_base; }

    double residentMb() const
    {
        QFile status(u"/proc/%1/status"_s.arg(m_process.processId()));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        static const QRegularExpression rss(u"VmRSS:\\s+(\\d+) kB"_s);
        return rss.match(QString::fromLatin1(status.readAll())).captured(1).toDouble() / 1024.0;
    }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_base;
};

// ---------------------------------------------------------------------------
// Requests, waited for one at a time.

QNetworkReply* awaited(QNetworkReply* reply, int timeoutMs = 10000)
{
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return reply;
}

QNetworkRequest formRequest(const QString& base, const QString& script, const QByteArray& token)
{
    QNetworkRequest request(QUrl(base + u"/quorina/"_s + script));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    if (!token.isEmpty())
        request.setRawHeader("Cookie", "TSR_SESSION=" + token);
    return request;
}

// The demo doctor's session token, empty when the sign-in failed.
QByteArray signIn(const QString& base)
{
    QNetworkAccessManager net;
    QUrlQuery form;
    form.setQueryItems({{u"user"_s, QString::fromUtf8(ServerBuildSettings::DemoUser)},
                        {u"password"_s, QString::fromUtf8(ServerBuildSettings::DemoPassword)},
                        {u"version"_s, u"1.1.4"_s},
                        {u"os"_s, u"Android"_s},
                        {u"channel"_s, u"bench"_s}});
    std::unique_ptr<QNetworkReply> reply(
        awaited(net.post(formRequest(base, u"doctor_login.php"_s, {}), form.toString(QUrl::FullyEncoded).toUtf8())));
    // The reply sets more than one cookie (the device's too).
    const auto cookies = reply->header(QNetworkRequest::SetCookieHeader).value<QList<QNetworkCookie>>();
    for (const QNetworkCookie& cookie : cookies) {
        if (cookie.name() == "TSR_SESSION")
            return cookie.value();
    }
    return {};
}

// ---------------------------------------------------------------------------
// Idle live connections, held open by this process.

class IdleLiveConnections {
public:
    IdleLiveConnections(const QString& base, const QByteArray& token) : m_base(base), m_token(token) {}

    // Opens `count` in batches, each connection waiting for its hello; the number open.
    int open(int count)
    {
        QElapsedTimer timer;
        timer.start();
        while (int(m_sockets.size()) < count && timer.elapsed() < OpenTimeoutMs) {
            const int batch = std::min(OpenBatch, count - int(m_sockets.size()));
            const int wanted = m_hellos + batch;
            for (int i = 0; i < batch; ++i)
                openOne();
            QEventLoop loop;
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
                if (m_hellos >= wanted || m_failed > 0 || timer.elapsed() > OpenTimeoutMs)
                    loop.quit();
            });
            poll.start(5);
            loop.exec();
            if (m_failed > 0)
                break;
        }
        return m_hellos;
    }

    int failed() const { return m_failed; }

private:
    void openOne()
    {
        QUrl url(m_base + u"/quorina/live"_s);
        url.setScheme(u"ws"_s);
        QNetworkRequest request(url);
        request.setRawHeader("Cookie", "TSR_SESSION=" + m_token);
        auto socket = std::make_unique<QWebSocket>();
        QWebSocket* raw = socket.get();
        bool greeted = false;
        QObject::connect(raw, &QWebSocket::textMessageReceived, raw, [this, greeted](const QString&) mutable {
            if (!std::exchange(greeted, true))
                ++m_hellos;
        });
        QObject::connect(raw, &QWebSocket::disconnected, raw, [this] { ++m_failed; });
        raw->open(request);
        m_sockets.push_back(std::move(socket));
    }

    QString m_base;
    QByteArray m_token;
    std::vector<std::unique_ptr<QWebSocket>> m_sockets;
    int m_hellos = 0;
    int m_failed = 0;
};

// A signed-in doctor's reads on one keep-alive connection, from a thread of its own,
// for `seconds`; the milliseconds of each. This thread meanwhile answers the idle
// connections' pings.
std::vector<double> doctorReads(const QString& base, const QByteArray& token, int seconds)
{
    std::vector<double> samples;
    std::atomic<bool> done = false;
    std::thread reader([&] {
        QNetworkAccessManager net;
        QElapsedTimer total;
        total.start();
        while (total.elapsed() < seconds * 1000) {
            QElapsedTimer one;
            one.start();
            std::unique_ptr<QNetworkReply> reply(
                awaited(net.post(formRequest(base, u"doctor_info.php"_s, token), "uid=&did=1")));
            if (reply->error() == QNetworkReply::NoError)
                samples.push_back(double(one.nsecsElapsed()) / 1e6);
        }
        done = true;
    });
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done)
            loop.quit();
    });
    poll.start(20);
    loop.exec();
    reader.join();
    return samples;
}

// ---------------------------------------------------------------------------
// The measurements.

void idleConnections(int count)
{
    std::printf("== %d idle live connections on one server (SQLite)\n", count);
    BenchServer server;
    const QString cap = QString::number(count + 100);
    // Until its upgrade a connection also holds a request connection's place: a batch
    // must fit among those of one address.
    const QString batch = QString::number(2 * OpenBatch);
    if (!server.start({u"--max-live-connections-per-address"_s, cap, u"--max-live-connections"_s, cap,
                       u"--max-connections-per-address"_s, batch, u"--max-connections"_s, batch})) {
        std::printf("the server did not start\n");
        return;
    }
    const QByteArray token = signIn(server.base());
    if (token.isEmpty()) {
        std::printf("the sign-in failed\n");
        return;
    }
    // Warmed up: the threads, connections and statements a read uses exist already.
    doctorReads(server.base(), token, 1);
    const double before = server.residentMb();
    IdleLiveConnections idle(server.base(), token);
    const int open = idle.open(count);
    const double added = server.residentMb() - before;
    std::printf("%d of %d connections open and greeted (%d closed), %.1f KB each\n", open, count, idle.failed(),
                open > 0 ? added * 1024.0 / open : 0.0);
    const std::vector<double> reads = doctorReads(server.base(), token, ReadSeconds);
    printGoal("server memory added by the idle connections", added, "MB", "<= 100 MB",
              open == count && added <= RssGoalMb);
    const double p99 = percentile(reads, 0.99);
    std::printf("doctor's reads meanwhile: %zu, p50 %.2f ms\n", reads.size(), percentile(reads, 0.5));
    printGoal("a signed-in doctor's read p99 meanwhile", p99, "ms", "< 20 ms", !reads.empty() && p99 < ReadP99GoalMs);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    raiseDescriptorLimit();
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : DefaultIdleConnections;
    idleConnections(count);
    return 0;
}
