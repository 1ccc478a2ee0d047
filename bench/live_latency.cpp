// The live channel's cost and speed on the reference data server. One function per
// measurement, each printing its lines with the goal and whether it is met; main runs
// them in turn.
//
//   ./build/bench/bench_live_latency [idle connections, default 5000]
//                                    [--messages N, default 200] [--only a|b|c|idle]
//
// Idle connections: one server on SQLite, a bounded client on loopback that opens that
// many live connections (signed in, each waits for its hello) in batches; the server's
// resident memory before and after, and a signed-in doctor's reads (doctor_info.php on
// one keep-alive connection, from a thread of its own) while they are all open.
// TSR_BENCH_SERVER names another server binary.
//
// App latency: the app in this process (the tests' fixture, offscreen, its manual clock
// moved with real time every 2 ms so polls, back-off and timers run as they would), the
// demo doctor signed in over the real transport, a patient's dialog open. This process
// stores that patient's messages ("bench 1", "bench 2", …) through the server library's
// own write path (the row and its live event in one transaction, as `simulate message`
// does) on a connection of its own to the server's store, at random intervals; each
// message's time runs from right after its commit to the first event-loop turn that
// finds its bubble in the dialog's tree (the rows are looked at every 2 ms). After the
// last message shows, one more poll period passes, so a repeat would be counted.
//   (a) one server on SQLite, the app with the live channel (the real WebSocket);
//   (b) two server processes on one PostgreSQL, the app connected to the first, the
//       messages written on the same store beside the second (the first hears them only
//       through the database's notifications); a run outside a cluster runs itself again
//       inside pg_virtualenv, or says that (b) was skipped;
//   (c) the polls alone: the app never opens the channel, as against a server without it.
// (a) and (b) space the messages 100–600 ms apart; (c) 100–1100 ms, so that its run
// (about 2 min of messages and two poll periods after them) stays within 4 min.
#include "AppFixture.h"
#include "DemoSession.h"
#include "FakeSoftKeyboard.h"
#include "FakeVoiceDevices.h"
#include "ServerBuildSettings.h"
#include "TimedStreamPlayer.h"
#include "TimedWavPlayer.h"
#include "WavFileMicrophone.h"
#include "core/Clock.h"
#include "core/DataDirectory.h"
#include "core/Database.h"
#include "core/DatabaseTarget.h"
#include "demo/PatientWrites.h"
#include "main/MainForm.h"
#include "net/QtLiveSocket.h"
#include "static/GlobalConstant.h"
#include "static/net/LiveChannel.h"
#include "support/ScratchPostgres.h"
#include "win/secondWin/DialogServiceWin.h"
#include "win/secondWin/SecondLayerWin.h"
#include "win/secondWin/dialog/DialogItem.h"
#include "win/topmostWin/TopmostMc.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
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
#include <cstring>
#include <functional>
#include <memory>
#include <random>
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
    // The sign-in sets other cookies beside the session's (the device's, for the throttle).
    for (const QNetworkCookie& cookie : QNetworkCookie::parseCookies(reply->rawHeader("Set-Cookie")))
        if (cookie.name() == "TSR_SESSION")
            return cookie.value();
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

// ---------------------------------------------------------------------------
// The app in this process, showing a patient's dialog.

constexpr int DefaultMessages = 200;
constexpr int TickMs = 2;
constexpr int DialogLoadMs = 10000;
// Long enough for the poll to find what an event lost.
constexpr int TailMs = int(DialogServiceWin::AUTO_LOAD_MS) + 5000;
constexpr double LiveSqliteGoalMs = 300.0;
constexpr double LivePostgresGoalMs = 1000.0;
const QString BenchPatient = u"1"_s;
const QString BenchPrefix = u"bench "_s;

// Moves the fixture's manual clock with real time, every few milliseconds, and calls
// `turn` after each step.
class RealTimeClock {
public:
    RealTimeClock(ManualScheduler& clock, std::function<void()> turn) : m_clock(clock), m_turn(std::move(turn))
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(TickMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { step(); });
        m_real.start();
        m_timer.start();
    }

private:
    void step()
    {
        const qint64 now = m_real.elapsed();
        m_clock.advance(now - std::exchange(m_moved, now));
        m_turn();
    }

    ManualScheduler& m_clock;
    std::function<void()> m_turn;
    QElapsedTimer m_real;
    qint64 m_moved = 0;
    QTimer m_timer;
};

// Runs the event loop for `ms`, or until `done` holds (looked at every few milliseconds).
void runFor(int ms, const std::function<bool()>& done = {})
{
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done && done())
            loop.quit();
    });
    check.start(TickMs);
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The message number of a bench bubble, 0 for any other row.
int benchNumber(const DialogItem* row)
{
    const QString content = row->myContent();
    return row->parentNode() && content.startsWith(BenchPrefix) ? content.sliced(BenchPrefix.size()).toInt() : 0;
}

// The demo doctor signed in at a fresh server, the main frame, the channel when asked
// for, and the dialog with the bench's patient open; the clock follows real time from
// then on. It all goes in the order it came.
class DialogBench {
public:
    DialogBench()
        : m_devicesInstalled(VoiceDevices::slot.install(&m_devices)),
          m_keyboardInstalled(SoftKeyboard::slot.install(&m_keyboard))
    {
        m_since.start();
    }

    ~DialogBench()
    {
        m_clock.reset();
        LiveChannel::endRun();
        AppFixture::settled(3000);
        if (GlobalConstant::myMainForm)
            GlobalConstant::myMainForm->removeFromParent();
        m_socketInstalled.uninstall();
        m_app.reset();
        m_server.reset();
    }

    // False with `error` when a step failed.
    bool start(const QStringList& serverArguments, bool live, QString* error)
    {
        m_app = std::make_unique<AppFixture>(QSize(720, 1280), nullptr, QDateTime::currentDateTime());
        m_server = startDemoSession(error, {}, serverArguments);
        if (!m_server)
            return false;
        if (live) {
            m_socketInstalled = LiveSocket::slot.install(&m_socket);
            LiveChannel::open();
        }
        auto* form = new MainForm();
        form->initMainForm();
        form->setX(0);
        new TopmostMc();
        m_clock = std::make_unique<RealTimeClock>(m_app->clock(), [this] { lookAtRows(); });
        m_dialog = new DialogServiceWin(BenchPatient);
        GlobalConstant::mySecondWin->openWin(m_dialog);
        runFor(DialogLoadMs, [this] { return m_dialog && !m_dialog->rows().isEmpty(); });
        if (!m_dialog || m_dialog->rows().isEmpty()) {
            *error = u"the dialog showed no messages"_s;
            return false;
        }
        // The slide-in ends, and the channel's hello comes, before the first message.
        runFor(int(SecondLayerWin::OPEN_MS) + 1000);
        return true;
    }

    DataServerProcess& server() { return *m_server; }
    qint64 doctor() const { return GlobalConstant::myDoctorID.toLongLong(); }
    qint64 elapsedNs() const { return m_since.nsecsElapsed(); }
    // When each bench message's bubble was first seen in the tree, by number.
    const QHash<int, qint64>& firstSeen() const { return m_firstSeen; }

    // How many bubbles each bench message has now, by number.
    QHash<int, int> bubbles() const
    {
        QHash<int, int> count;
        for (const DialogItem* row : m_dialog->rows())
            if (const int n = benchNumber(row))
                ++count[n];
        return count;
    }

private:
    void lookAtRows()
    {
        if (!m_dialog)
            return;
        const qint64 now = elapsedNs();
        for (const DialogItem* row : m_dialog->rows())
            if (const int n = benchNumber(row); n > 0 && !m_firstSeen.contains(n))
                m_firstSeen.insert(n, now);
    }

    FakeVoiceDevices m_devices;
    ServiceSlot<VoiceDevices>::Installed m_devicesInstalled;
    FakeSoftKeyboard m_keyboard;
    ServiceSlot<SoftKeyboard>::Installed m_keyboardInstalled;
    QElapsedTimer m_since;
    std::unique_ptr<AppFixture> m_app;
    QtLiveSocket m_socket;
    ServiceSlot<LiveSocket>::Installed m_socketInstalled;
    std::unique_ptr<DataServerProcess> m_server;
    std::unique_ptr<RealTimeClock> m_clock;
    QPointer<DialogServiceWin> m_dialog;
    QHash<int, qint64> m_firstSeen;
};

// How far apart the messages are written, in milliseconds.
struct Pacing {
    int minMs = 0;
    int maxMs = 0;
};

struct Delivery {
    std::vector<double> latenciesMs;
    int once = 0;
    int missing = 0;
    int duplicated = 0;
};

// Writes `count` patient messages on `target` at random intervals and sees when each
// shows in the dialog; then one more poll period passes before the bubbles are counted.
Delivery deliver(DialogBench& bench, const DatabaseTarget& target, int count, Pacing pacing)
{
    Delivery delivery;
    QString error;
    const std::unique_ptr<Database> db = Database::open(target, &error);
    if (!db) {
        std::printf("the bench cannot open the store: %s\n", qPrintable(error));
        delivery.missing = count;
        return delivery;
    }
    const Clock clock;
    std::mt19937 random(20270104);
    std::uniform_int_distribution<int> pause(pacing.minMs, pacing.maxMs);
    QHash<int, qint64> committed;
    for (int n = 1; n <= count; ++n) {
        runFor(pause(random));
        PatientWrites::message(*db, clock, bench.doctor(), BenchPatient.toLongLong(), PatientWrites::Text,
                               BenchPrefix + QString::number(n));
        committed.insert(n, bench.elapsedNs());
    }
    runFor(TailMs, [&] { return bench.firstSeen().size() >= count; });
    runFor(int(DialogServiceWin::AUTO_LOAD_MS) + 1000);
    const QHash<int, int> bubbles = bench.bubbles();
    for (int n = 1; n <= count; ++n) {
        const int shown = bubbles.value(n);
        delivery.once += shown == 1;
        delivery.missing += shown == 0;
        delivery.duplicated += shown > 1;
        if (bench.firstSeen().contains(n))
            delivery.latenciesMs.push_back(double(bench.firstSeen().value(n) - committed.value(n)) / 1e6);
    }
    return delivery;
}

// Prints the figures of one run; the p99 against `p99GoalMs` when there is one.
void printDelivery(const char* run, const Delivery& delivery, int count, std::optional<double> p99GoalMs)
{
    const std::vector<double>& ms = delivery.latenciesMs;
    std::printf("%d messages: shown exactly once %d, missing %d, duplicated %d\n", count, delivery.once,
                delivery.missing, delivery.duplicated);
    std::printf("commit to bubble: p50 %.1f ms, p99 %.1f ms, max %.1f ms\n", percentile(ms, 0.5), percentile(ms, 0.99),
                ms.empty() ? 0.0 : *std::max_element(ms.begin(), ms.end()));
    const std::string p99Line = std::string(run) + " p99 commit to bubble";
    if (p99GoalMs) {
        const std::string goal = "<= " + std::to_string(int(*p99GoalMs)) + " ms";
        printGoal(p99Line.c_str(), percentile(ms, 0.99), "ms", goal.c_str(),
                  int(ms.size()) == count && percentile(ms, 0.99) <= *p99GoalMs);
    }
    const std::string onceLine = std::string(run) + " messages shown exactly once";
    std::printf("%-52s %6d of %-3d goal %-10s %s\n", onceLine.c_str(), delivery.once, count, "all",
                delivery.once == count ? "met" : "NOT MET");
    std::fflush(stdout);
}

// The dialog's app on `serverArguments`, written to on `target` (empty: the server's
// SQLite file).
void appLatency(const char* run, const QStringList& serverArguments, std::optional<DatabaseTarget> target, bool live,
                int count, Pacing pacing, std::optional<double> p99GoalMs)
{
    DialogBench bench;
    QString error;
    if (!bench.start(serverArguments, live, &error)) {
        std::printf("%s: the app could not start: %s\n", run, qPrintable(error));
        return;
    }
    if (!target)
        target = DatabaseTarget::sqlite(DataDirectory(bench.server().dataDir()).databaseFile());
    printDelivery(run, deliver(bench, *target, count, pacing), count, p99GoalMs);
}

void liveOnSqlite(int count)
{
    std::printf("== (a) one server on SQLite, the app with the live channel\n");
    appLatency("(a)", {}, std::nullopt, true, count, {100, 600}, LiveSqliteGoalMs);
}

void liveOnTwoServersOnPostgres(int count)
{
    std::printf("== (b) two servers on one PostgreSQL, the app on one, the messages beside the other\n");
    if (!ScratchPostgres::available()) {
        std::printf("(b) skipped: no PostgreSQL cluster (no PGHOST, no pg_virtualenv)\n");
        return;
    }
    const ScratchPostgres database;
    const QStringList onIt{u"--database"_s, database.url()};
    QString problem;
    const std::optional<DatabaseTarget> target = DatabaseTarget::fromUrl(database.url(), &problem);
    if (!target) {
        std::printf("(b) skipped: %s\n", qPrintable(problem));
        return;
    }
    // The app's server seeds the store; the other starts on it once that is done.
    DialogBench bench;
    QString error;
    if (!bench.start(onIt, true, &error)) {
        std::printf("(b): the app could not start: %s\n", qPrintable(error));
        return;
    }
    DataServerProcess other({}, onIt);
    if (!other.start()) {
        std::printf("(b): the second server did not start: %s\n", qPrintable(other.errorString()));
        return;
    }
    printDelivery("(b)", deliver(bench, *target, count, {100, 600}), count, LivePostgresGoalMs);
}

void pollsAlone(int count)
{
    std::printf("== (c) the polls alone (the app never opens the channel), one server on SQLite\n");
    appLatency("(c)", {}, std::nullopt, false, count, {100, 1100}, std::nullopt);
}

} // namespace

// The measurements to run and their sizes, from the command line.
struct Choice {
    int idle = DefaultIdleConnections;
    int messages = DefaultMessages;
    std::string only; // a, b, c or idle; empty for all

    bool takes(const char* run) const { return only.empty() || only == run; }

    static Choice from(int argc, char* argv[])
    {
        Choice choice;
        for (int i = 1; i < argc; ++i) {
            if (std::strcmp(argv[i], "--messages") == 0 && i + 1 < argc)
                choice.messages = std::max(1, std::atoi(argv[++i]));
            else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc)
                choice.only = argv[++i];
            else
                choice.idle = std::max(1, std::atoi(argv[i]));
        }
        return choice;
    }
};

int main(int argc, char* argv[])
{
    const Choice choice = Choice::from(argc, argv);
    if (!choice.takes("a") && !choice.takes("b") && !choice.takes("c") && !choice.takes("idle")) {
        std::fprintf(stderr, "usage: bench_live_latency [idle connections] [--messages N] [--only a|b|c|idle]\n");
        return 2;
    }
    if (choice.takes("b"))
        ScratchPostgres::reexecInsideCluster(argc, argv);
    // The app runs in this process, offscreen, drawn by the software renderer.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);
    raiseDescriptorLimit();
    if (choice.takes("idle"))
        idleConnections(choice.idle);
    if (choice.takes("a"))
        liveOnSqlite(choice.messages);
    if (choice.takes("b"))
        liveOnTwoServersOnPostgres(choice.messages);
    if (choice.takes("c"))
        pollsAlone(choice.messages);
    return 0;
}
