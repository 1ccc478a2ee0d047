// Load on the reference data server: 200 keep-alive connections of mixed reads and
// writes with 3 % sign-ins, against 1 and 4 worker threads, on SQLite and on
// PostgreSQL, in one run; then 100 sign-ins at once; then every acknowledged write
// is looked up in the store; and a hostile run: 20,000 idle sockets from one address
// that reconnect whenever closed, while a signed-in doctor on another address reads
// on a fresh connection each time; and a guess flood: 200 addresses sending 5 wrong
// passwords each (again whenever told to try later) while a doctor from a clean address
// signs in, then 200 wrong passwords at once from one address. Each connection sends its next request as soon as the
// last is answered (a saturated server: a request waits for the ones queued ahead of
// it, p50 near 200 ÷ req/s), and once more with a pause after each answer, as a
// phone's user would, so latency is seen where the server is not saturated.
//
//   ./build/bench/bench_server_load [seconds per run, default 6] [filters]
//
// Filters pick some of the runs: --store sqlite|postgresql, --workers 1|4,
// --sign-ins 0|3, --pause 0|200, --hostile 0|1, --guesses 0|1 (1: that run alone); --rounds N (at
// most 9) repeats them and judges the workers by the median of the rounds. TSR_BENCH_SERVER names another server
// binary, to compare two builds on the same machine one after the other.
//
// PostgreSQL comes from a throw-away cluster: without PGHOST the bench runs itself
// again inside pg_virtualenv (postgresql-common). Loopback only; every run is
// bounded in time and in requests, every socket read by a time-out.
#include "ServerBuildSettings.h"
#include "support/ScratchPostgres.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <latch>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <optional>
#include <poll.h>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int Connections = 200;
constexpr int Sessions = 8; // signed in before a run; the connections take turns with them
constexpr int BurstSignIns = 100;
constexpr int WritePercent = 20;
constexpr int MaxRequestsPerRun = 400000;
constexpr int SocketTimeoutSeconds = 15;
constexpr int HostileSocketCount = 20000;
constexpr int HostileProcesses = 2; // the sockets are split over them: a process may not have 20,000
constexpr int DoctorReadPauseMs = 10;
constexpr int FloodAddresses = 200; // 127.0.1.1 …
constexpr int FloodGuesses = 5;     // per address, all at once: within the pair's free failures
constexpr int CleanSignIns = 5;     // spread over the flood, from 127.0.0.1
constexpr int BurstGuesses = 200;   // at once from 127.0.2.1
constexpr int CleanSignInGoalMs = 1000;
constexpr int PairBudget = 5; // checks a fresh (name, address) pair gets, as docs/protocol.md says

// ---------------------------------------------------------------------------
// A blocking HTTP/1.1 client on one keep-alive connection.

struct Reply {
    // Stays 0 when the status line holds no number, which accepted() then treats as a failure.
    int status = 0;
    QByteArray body;
    QByteArray sessionCookie; // "TSR_SESSION=…" when the reply sets one
};

class Connection {
public:
    // from: the loopback address to send from (host order); 0: the system's choice.
    explicit Connection(quint16 port, quint32 from = 0) : m_port(port), m_from(from) {}
    ~Connection() { close(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Sends one request and waits for its whole reply; empty means that connecting, sending or
    // receiving failed. Nothing is retried here: the caller sees the failure, and the next post()
    // opens a new connection.
    std::optional<Reply> post(const QByteArray& path, const QByteArray& form, const QByteArray& cookie)
    {
        if (m_fd < 0 && !open())
            return std::nullopt;
        QByteArray request =
            "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
            "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " + QByteArray::number(form.size()) +
            "\r\n";
        if (!cookie.isEmpty())
            request += "Cookie: " + cookie + "\r\n";
        request += "\r\n" + form;
        if (!sendAll(request)) {
            close();
            return std::nullopt;
        }
        std::optional<Reply> reply = receive();
        // A late or half-read reply must not be taken for the answer to the next request, so the
        // connection is dropped together with its buffer.
        if (!reply)
            close();
        return reply;
    }

private:
    bool open()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (m_fd < 0)
            return false;
        timeval timeout{SocketTimeoutSeconds, 0};
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        ::setsockopt(m_fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
        const int one = 1;
        ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        if (m_from != 0) {
            ::setsockopt(m_fd, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &one, sizeof one);
            sockaddr_in from{};
            from.sin_family = AF_INET;
            from.sin_addr.s_addr = htonl(m_from);
            if (::bind(m_fd, reinterpret_cast<const sockaddr*>(&from), sizeof from) != 0) {
                close();
                return false;
            }
        }
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(m_port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            close();
            return false;
        }
        return true;
    }

    // May be called repeatedly: -1 marks a closed connection, and post() relies on it to know when
    // to open again.
    void close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        m_buffer.clear();
    }

    // send() may take only part of the data, so the loop goes on from the first unsent byte.
    bool sendAll(const QByteArray& data)
    {
        qsizetype sent = 0;
        while (sent < data.size()) {
            // MSG_NOSIGNAL makes a connection closed by the server an ordinary error here;
            // otherwise SIGPIPE would end the whole bench.
            const ssize_t n = ::send(m_fd, data.constData() + sent, size_t(data.size() - sent), MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            sent += n;
        }
        return true;
    }

    // Adds whatever has arrived, up to 16 KiB, to the buffer. False covers both an orderly close
    // by the server (0) and an error or time-out (negative).
    bool fill()
    {
        char chunk[16384];
        const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, 0);
        if (n <= 0)
            return false;
        m_buffer.append(chunk, n);
        return true;
    }

    // Reads one reply: first up to the blank line that ends the headers, then as many body bytes
    // as Content-Length names. A reply without that header gets an empty body.
    std::optional<Reply> receive()
    {
        qsizetype headerEnd = -1;
        while ((headerEnd = m_buffer.indexOf("\r\n\r\n")) < 0) {
            if (!fill())
                return std::nullopt;
        }
        // The head excludes the blank line. Splitting at the line feed leaves a carriage return on
        // each line, which trimmed() removes below.
        const QByteArray head = m_buffer.left(headerEnd);
        Reply reply;
        const QList<QByteArray> lines = head.split('\n');
        const QList<QByteArray> statusLine = lines.value(0).split(' ');
        reply.status = statusLine.value(1).toInt();
        qsizetype length = 0;
        for (const QByteArray& raw : lines.mid(1)) {
            const QByteArray line = raw.trimmed();
            const qsizetype colon = line.indexOf(':');
            // Header names are case-insensitive in HTTP, so they are compared in lower case.
            const QByteArray name = line.left(colon).toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            // Only the name=value part in front of the attributes is kept, since that is what a
            // Cookie header sends back.
            if (name == "content-length")
                length = value.toLongLong();
            else if (name == "set-cookie" && value.startsWith("TSR_SESSION="))
                reply.sessionCookie = value.left(value.indexOf(';'));
        }
        // The 4 skips the blank line's two CR LF pairs. With headerEnd 120 and a length of 50, the
        // body starts at 124 and the reply is complete at 174 bytes.
        const qsizetype bodyStart = headerEnd + 4;
        while (m_buffer.size() < bodyStart + length) {
            if (!fill())
                return std::nullopt;
        }
        reply.body = m_buffer.mid(bodyStart, length);
        // Removes just this reply, so that the next receive() starts at a status line.
        m_buffer.remove(0, bodyStart + length);
        return reply;
    }

    quint16 m_port;
    quint32 m_from;
    int m_fd = -1;
    QByteArray m_buffer;
};

// HTTP 200 alone isn't enough: the JSON body must also carry result 1. A body that isn't a JSON
// object yields 0 and so counts as refused.
bool accepted(const Reply& reply)
{
    return reply.status == 200 && QJsonDocument::fromJson(reply.body).object().value(u"result"_s).toInt() == 1;
}

QByteArray signInForm(const QByteArray& password = ServerBuildSettings::DemoPassword)
{
    return "user=" + QByteArray(ServerBuildSettings::DemoUser).toPercentEncoding() +
           "&password=" + password.toPercentEncoding() + "&version=1.1.4&os=Android&channel=bench";
}

QString messageOf(const Reply& reply)
{
    return QJsonDocument::fromJson(reply.body).object().value(u"msg"_s).toString();
}

// ---------------------------------------------------------------------------
// The server under load, on a fresh store.

class Store {
public:
    virtual ~Store() = default;
    virtual QString name() const = 0;
    virtual QStringList serverArguments() const = 0;
    // The texts of the messages the bench wrote, read straight from the store.
    virtual QSet<QString> benchMessages() const = 0;

protected:
    // Returns an empty set if the store can't be opened or the query fails, so every acknowledged
    // write of that run then counts as not kept. The pattern matches the prefix that drive() gives
    // its texts.
    static QSet<QString> read(QSqlDatabase db)
    {
        QSet<QString> texts;
        if (!db.open()) {
            std::fprintf(stderr, "server_load: cannot open the store: %s\n", qPrintable(db.lastError().text()));
            return texts;
        }
        QSqlQuery query(db);
        query.exec(u"SELECT body FROM messages WHERE body LIKE 'bench %'"_s);
        while (query.next())
            texts.insert(query.value(0).toString());
        return texts;
    }
};

// Needs no server arguments of its own: the database is looked for in the data directory that the
// server is started with.
class SqliteStore : public Store {
public:
    explicit SqliteStore(QString dataDir) : m_dataDir(std::move(dataDir)) {}
    QString name() const override { return u"SQLite"_s; }
    QStringList serverArguments() const override { return {}; }
    QSet<QString> benchMessages() const override
    {
        QSet<QString> texts;
        {
            // The handle lives in an inner block because QSqlDatabase::removeDatabase() wants no
            // handle or query of that connection left. Removing it frees the fixed name for the
            // next run.
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"bench-check"_s);
            db.setDatabaseName(m_dataDir + u"/tessara.db"_s);
            texts = read(db);
        }
        QSqlDatabase::removeDatabase(u"bench-check"_s);
        return texts;
    }

private:
    QString m_dataDir;
};

class PostgresStore : public Store {
public:
    QString name() const override { return u"PostgreSQL"_s; }
    QStringList serverArguments() const override { return {u"--database"_s, m_database.url()}; }
    QSet<QString> benchMessages() const override
    {
        QSet<QString> texts;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QPSQL"_s, u"bench-check"_s);
            db.setDatabaseName(m_database.name());
            texts = read(db);
        }
        QSqlDatabase::removeDatabase(u"bench-check"_s);
        return texts;
    }

private:
    ScratchPostgres m_database;
};

class Server {
public:
    Server(const QString& dataDir, const QStringList& arguments, int workers)
    {
        m_process.setStandardErrorFile(dataDir + u"/server.log"_s, QIODevice::Append);
        const QString binary = qEnvironmentVariable("TSR_BENCH_SERVER", QString::fromUtf8(TSR_SERVER_BIN));
        m_process.start(binary, QStringList{u"--host"_s, u"127.0.0.1"_s, u"--port"_s, u"0"_s, u"--data-dir"_s, dataDir,
                                            u"--seed"_s, u"--workers"_s, QString::number(workers)} +
                                    arguments);
        static const QRegularExpression first(u"listening on http://127\\.0\\.0\\.1:(\\d+)/"_s);
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 30000 && m_process.state() != QProcess::NotRunning) {
            if (m_process.canReadLine()) {
                const QRegularExpressionMatch match = first.match(QString::fromUtf8(m_process.readLine()));
                m_port = match.hasMatch() ? quint16(match.captured(1).toUInt()) : 0;
                return;
            }
            m_process.waitForReadyRead(200);
        }
    }
    ~Server()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }
    quint16 port() const { return m_port; }

private:
    QProcess m_process;
    quint16 m_port = 0;
};

// ---------------------------------------------------------------------------
// Measurements.

struct Samples {
    // Holds accepted requests only; a refused or broken one goes to failures and leaves no time
    // behind, so the percentiles don't include it.
    std::vector<double> reads, signIns, writes; // milliseconds
    long requests = 0;
    long failures = 0;
    QStringList acknowledged;

    void merge(Samples&& other)
    {
        reads.insert(reads.end(), other.reads.begin(), other.reads.end());
        signIns.insert(signIns.end(), other.signIns.begin(), other.signIns.end());
        writes.insert(writes.end(), other.writes.begin(), other.writes.end());
        requests += other.requests;
        failures += other.failures;
        acknowledged += other.acknowledged;
    }
};

// Takes the vector by value because sorting must not reorder the caller's samples. The index is p
// % of the count, cut to a whole number: of 4 values, p50 gives index 2, the third smallest. The
// cap keeps p = 100 inside the vector, and no samples give 0.
double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, size_t(p / 100.0 * double(values.size())));
    return values[index];
}

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

constexpr int PausedMs = 200; // mean think time of the paced runs: at most 1000 req/s offered

struct Mix {
    int signInPercent;
    int pauseMs;    // after each answer, on average
    QByteArray tag; // marks the messages this run writes
};

// One connection's loop of mixed requests until the deadline.
Samples drive(quint16 port, int index, QByteArray cookie, const Mix& mix, Clock::time_point deadline,
              std::atomic<int>& budget)
{
    Samples samples;
    Connection connection(port);
    std::mt19937 random(unsigned(index) * 7919u + 17u);
    std::uniform_int_distribution<int> percent(0, 99);
    // Phones are not in step: each connection starts somewhere in one think time and
    // thinks for half to one and a half of it, else all 200 would ask in one wave and
    // the last of each wave would wait for the whole wave.
    std::uniform_int_distribution<int> think(mix.pauseMs / 2, mix.pauseMs * 3 / 2);
    if (mix.pauseMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution(0, mix.pauseMs)(random)));
    static const QList<QPair<QByteArray, QByteArray>> reads = {
        {"/quorina/doctor_info.php", "uid=&did=1"},
        {"/quorina/doctor_ranking.php", "did=1"},
        {"/quorina/doctor_notification.php", "did=1"},
        {"/quorina/doctor_message.php", "did=1&page=1&amount=20"},
        {"/quorina/message_history.php?rand=0.5",
         "uid=2&did=1&before=2099-01-01%2000:00:00&page=1&direction=1&amount=20"},
    };
    int sequence = 0;
    while (Clock::now() < deadline && budget.fetch_sub(1) > 0) {
        const int roll = percent(random);
        const Clock::time_point start = Clock::now();
        if (roll < mix.signInPercent) {
            const std::optional<Reply> reply = connection.post("/quorina/doctor_login.php", signInForm(), {});
            if (reply && accepted(*reply)) {
                samples.signIns.push_back(millisecondsSince(start));
                cookie = reply->sessionCookie;
            } else {
                ++samples.failures;
            }
        } else if (roll < mix.signInPercent + WritePercent) {
            const QByteArray text =
                "bench " + mix.tag + ' ' + QByteArray::number(index) + '.' + QByteArray::number(sequence++);
            const std::optional<Reply> reply =
                connection.post("/quorina/add_message_text.php",
                                "uid=2&did=1&direction=1&text=" + QByteArray(text).replace(' ', '+'), cookie);
            if (reply && accepted(*reply)) {
                samples.writes.push_back(millisecondsSince(start));
                samples.acknowledged.append(QString::fromLatin1(text));
            } else {
                ++samples.failures;
            }
        } else {
            const auto& [path, form] = reads[roll % reads.size()];
            const std::optional<Reply> reply = connection.post(path, form, cookie);
            if (reply && accepted(*reply))
                samples.reads.push_back(millisecondsSince(start));
            else
                ++samples.failures;
        }
        ++samples.requests;
        if (mix.pauseMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(think(random)));
    }
    return samples;
}

// Signs in one after the other on one connection. Failed attempts are left out, so the list may be
// shorter than asked for, or empty.
QList<QByteArray> signIn(quint16 port, int sessions)
{
    QList<QByteArray> cookies;
    Connection connection(port);
    for (int i = 0; i < sessions; ++i) {
        if (const std::optional<Reply> reply = connection.post("/quorina/doctor_login.php", signInForm(), {});
            reply && accepted(*reply))
            cookies.append(reply->sessionCookie);
    }
    return cookies;
}

Samples mixedLoad(quint16 port, const Mix& mix, int seconds)
{
    const QList<QByteArray> cookies = signIn(port, Sessions);
    // Without a session there is nothing to drive, and the modulo below would divide by zero. The
    // empty samples then show as a row of zeros.
    if (cookies.isEmpty())
        return {};
    // Set after the sign-ins, so their cost doesn't shorten the time for the load.
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(seconds);
    std::atomic<int> budget = MaxRequestsPerRun;
    // Sized before the threads start: each writes only its own element, so no lock is needed and
    // the vector never moves.
    std::vector<Samples> perConnection(Connections);
    std::vector<std::thread> threads;
    for (int i = 0; i < Connections; ++i) {
        threads.emplace_back(
            [&, i] { perConnection[size_t(i)] = drive(port, i, cookies[i % cookies.size()], mix, deadline, budget); });
    }
    for (std::thread& thread : threads)
        thread.join();
    Samples all;
    for (Samples& samples : perConnection)
        all.merge(std::move(samples));
    return all;
}

struct Burst {
    int answered = 0;   // accepted within 10 s
    double slowest = 0; // of those accepted at all; the socket gives up after 15 s
};

// Every thread waits at the latch until all have been started, so the sign-ins really compete. The
// socket is opened inside post(), so the times include connecting.
Burst signInBurst(quint16 port)
{
    // -1 marks a sign-in that was not accepted. It fails the test for answered below, and can't
    // raise slowest, which starts at 0.
    std::vector<double> times(BurstSignIns, -1);
    std::latch ready(BurstSignIns);
    std::vector<std::thread> threads;
    for (int i = 0; i < BurstSignIns; ++i) {
        threads.emplace_back([&, i] {
            Connection connection(port);
            ready.arrive_and_wait();
            const Clock::time_point start = Clock::now();
            const std::optional<Reply> reply = connection.post("/quorina/doctor_login.php", signInForm(), {});
            if (reply && accepted(*reply))
                times[size_t(i)] = millisecondsSince(start);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    Burst burst;
    for (const double t : times) {
        if (t >= 0 && t <= 10000)
            ++burst.answered;
        burst.slowest = std::max(burst.slowest, t);
    }
    return burst;
}

struct Result {
    QString store;
    int round = 0;
    int workers = 0;
    int signInPercent = 0;
    int pauseMs = 0;
    double rate = 0;
    Samples samples;
    Burst burst;
    // How many of the acknowledged texts were found in the store.
    int kept = 0;
};

std::optional<Result> measure(Store& store, const QString& dataDir, int round, int workers, int signInPercent,
                              int pauseMs, int seconds)
{
    Result result{store.name(), round, workers, signInPercent, pauseMs};
    const Mix mix{signInPercent, pauseMs,
                  QByteArray::number(workers) + 'w' + QByteArray::number(signInPercent) + 's' +
                      QByteArray::number(pauseMs) + 'p'};
    {
        // The 200 connections and the burst all come from 127.0.0.1: more than an
        // address's default share.
        const Server server(
            dataDir, store.serverArguments() + QStringList{u"--max-connections-per-address"_s, u"512"_s}, workers);
        if (server.port() == 0) {
            std::fprintf(stderr, "server_load: the server did not start (%s/server.log)\n", qPrintable(dataDir));
            return std::nullopt;
        }
        const Clock::time_point start = Clock::now();
        result.samples = mixedLoad(server.port(), mix, seconds);
        result.rate = double(result.samples.requests) / (millisecondsSince(start) / 1000.0);
        if (signInPercent > 0 && pauseMs == 0)
            result.burst = signInBurst(server.port());
    }
    const QSet<QString> stored = store.benchMessages();
    for (const QString& text : std::as_const(result.samples.acknowledged))
        result.kept += stored.contains(text) ? 1 : 0;
    return result;
}

void print(const Result& r)
{
    const Samples& s = r.samples;
    std::printf("%-10s %7d %7d%% %5d %9ld %8.0f %8.1f %8.1f %9.1f %9.1f %8.1f %8ld %6lld/%-6lld %4d/%d %8.0f\n",
                qPrintable(r.store), r.workers, r.signInPercent, r.pauseMs, s.requests, r.rate, percentile(s.reads, 50),
                percentile(s.reads, 99), percentile(s.signIns, 50), percentile(s.signIns, 99), percentile(s.writes, 99),
                s.failures, qint64(r.kept), qint64(s.acknowledged.size()), r.burst.answered, BurstSignIns,
                r.burst.slowest);
    // Shows each row as its run ends, even when the output goes to a pipe or file.
    std::fflush(stdout);
}

void judge(const QList<Result>& results)
{
    std::printf("\ngoals:\n");
    for (const Result& r : results) {
        if (r.signInPercent == 0)
            continue;
        const double readP99 = percentile(r.samples.reads, 99);
        std::printf("  %-10s %d worker(s), %3d ms pause: read p99 %.1f ms %s 50 ms while sign-ins run; ",
                    qPrintable(r.store), r.workers, r.pauseMs, readP99, readP99 < 50 ? "<" : ">=");
        if (r.pauseMs == 0)
            std::printf("%d/%d sign-ins at once answered within 10 s; ", r.burst.answered, BurstSignIns);
        std::printf("%lld of %lld acknowledged writes kept\n", qint64(r.kept), qint64(r.samples.acknowledged.size()));
    }
    // One ratio per round: a round runs 1 and then 4 workers, so both see the machine
    // about alike; the median of several rounds is what a busy machine cannot skew.
    QMap<QPair<QString, int>, QList<double>> ratios;
    for (const Result& four : results) {
        for (const Result& one : results) {
            if (one.store == four.store && one.round == four.round && one.signInPercent == four.signInPercent &&
                one.pauseMs == 0 && four.pauseMs == 0 && one.workers == 1 && four.workers == 4 && one.rate > 0)
                ratios[{four.store, four.signInPercent}].append(four.rate / one.rate);
        }
    }
    for (auto it = ratios.cbegin(); it != ratios.cend(); ++it) {
        QList<double> sorted = it.value();
        std::sort(sorted.begin(), sorted.end());
        QStringList each;
        for (const double ratio : it.value())
            each.append(QString::number(ratio, 'f', 2));
        std::printf("  %-10s %d %% sign-ins: 4 workers give %.2fx the throughput of 1 (goal: at least 3x)%s\n",
                    qPrintable(it.key().first), it.key().second, sorted[sorted.size() / 2],
                    sorted.size() > 1
                        ? qPrintable(u"; median of %1 rounds: %2"_s.arg(sorted.size()).arg(each.join(u", "_s)))
                        : "");
    }
}

// ---------------------------------------------------------------------------
// One client address holding far more sockets than its share, reconnecting each one
// the server closes, beside a signed-in doctor on another address.

class HostileSockets {
public:
    struct Counts {
        long reconnects = 0;
        long failedOpens = 0;
    };

    HostileSockets(quint16 port, int count) : m_port(port), m_fds(size_t(count), pollfd{-1, 0, 0})
    {
        m_fds.reserve(m_fds.size() + 1); // nothing is allocated in the child process
    }

    // In a child process: opens every socket, says so on control, then reopens each
    // one that closes until control is written to, and answers with the counts.
    void run(int control)
    {
        for (pollfd& entry : m_fds)
            reopen(entry);
        ::send(control, "o", 1, MSG_NOSIGNAL);
        m_fds.push_back({control, POLLIN, 0});
        char scratch[4096];
        while (true) {
            if (::poll(m_fds.data(), m_fds.size(), 100) <= 0)
                continue;
            if (m_fds.back().revents != 0)
                break;
            for (size_t i = 0; i + 1 < m_fds.size(); ++i) {
                pollfd& entry = m_fds[i];
                if (entry.revents == 0)
                    continue;
                const ssize_t n = ::recv(entry.fd, scratch, sizeof scratch, 0);
                if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
                    ++m_counts.reconnects;
                    reopen(entry);
                }
            }
        }
        ::send(control, &m_counts, sizeof m_counts, MSG_NOSIGNAL);
    }

private:
    void reopen(pollfd& entry)
    {
        if (entry.fd >= 0)
            ::close(entry.fd);
        entry = {::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0), POLLIN | POLLRDHUP, 0};
        // The port is chosen at connect(), per destination: bound ports would use up
        // the range the doctor's connections need too.
        const int one = 1;
        ::setsockopt(entry.fd, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &one, sizeof one);
        sockaddr_in from{};
        from.sin_family = AF_INET;
        from.sin_addr.s_addr = htonl(INADDR_LOOPBACK + 1); // 127.0.0.2
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(m_port);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (entry.fd < 0 || ::bind(entry.fd, reinterpret_cast<const sockaddr*>(&from), sizeof from) != 0 ||
            (::connect(entry.fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0 && errno != EINPROGRESS)) {
            ++m_counts.failedOpens;
            if (entry.fd >= 0)
                ::close(entry.fd);
            entry.fd = -1; // poll skips it
        }
    }

    quint16 m_port;
    std::vector<pollfd> m_fds;
    Counts m_counts;
};

// The hostile client's processes, each holding its part of the sockets.
class HostileClient {
public:
    explicit HostileClient(quint16 port)
    {
        for (int i = 0; i < HostileProcesses; ++i) {
            HostileSockets sockets(port, HostileSocketCount / HostileProcesses);
            int pair[2];
            if (::socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0)
                continue;
            const pid_t child = ::fork();
            if (child == 0) {
                ::close(pair[0]);
                sockets.run(pair[1]);
                ::_exit(0);
            }
            ::close(pair[1]);
            if (child < 0) {
                ::close(pair[0]);
                continue;
            }
            m_children.append({child, pair[0]});
        }
        for (const Child& child : std::as_const(m_children)) {
            char opened = 0;
            ::recv(child.control, &opened, 1, MSG_WAITALL);
        }
    }
    // Stops the processes and adds up their counts.
    HostileSockets::Counts stop()
    {
        HostileSockets::Counts all;
        for (const Child& child : std::as_const(m_children)) {
            ::send(child.control, "s", 1, MSG_NOSIGNAL);
            HostileSockets::Counts counts;
            if (::recv(child.control, &counts, sizeof counts, MSG_WAITALL) == ssize_t(sizeof counts)) {
                all.reconnects += counts.reconnects;
                all.failedOpens += counts.failedOpens;
            }
            ::close(child.control);
            ::waitpid(child.pid, nullptr, 0);
        }
        m_children.clear();
        return all;
    }
    int processes() const { return int(m_children.size()); }

private:
    struct Child {
        pid_t pid;
        int control;
    };
    QList<Child> m_children;
};

struct Hostile {
    std::vector<double> reads; // milliseconds, each on a fresh connection
    long refused = 0;          // 503
    long failures = 0;         // anything else not accepted
    HostileSockets::Counts sockets;
    int processes = 0;
};

std::optional<Hostile> hostileRun(Store& store, const QString& dataDir, int seconds)
{
    const Server server(dataDir, store.serverArguments(), 4);
    if (server.port() == 0) {
        std::fprintf(stderr, "server_load: the server did not start (%s/server.log)\n", qPrintable(dataDir));
        return std::nullopt;
    }
    const QList<QByteArray> cookie = signIn(server.port(), 1);
    if (cookie.isEmpty())
        return std::nullopt;
    HostileClient flood(server.port());
    Hostile result;
    result.processes = flood.processes();
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < deadline) {
        Connection connection(server.port());
        const Clock::time_point start = Clock::now();
        const std::optional<Reply> reply = connection.post("/quorina/doctor_info.php", "uid=&did=1", cookie.first());
        if (reply && accepted(*reply))
            result.reads.push_back(millisecondsSince(start));
        else if (reply && reply->status == 503)
            ++result.refused;
        else {
            ++result.failures;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(DoctorReadPauseMs));
    }
    result.sockets = flood.stop();
    return result;
}

void print(const Hostile& h)
{
    std::printf("\nhostile: %d idle sockets from 127.0.0.2 in %d processes (%ld could not be opened, %ld reopened "
                "after the server closed them);\n  a signed-in doctor from 127.0.0.1, a fresh connection per read: "
                "%zu reads, read p50 %.1f ms, p99 %.1f ms, %ld answered 503, %ld failed otherwise\n",
                HostileSocketCount, h.processes, h.sockets.failedOpens, h.sockets.reconnects, h.reads.size(),
                percentile(h.reads, 50), percentile(h.reads, 99), h.refused, h.failures);
    std::fflush(stdout);
}

// ---------------------------------------------------------------------------
// Password guesses from many addresses beside a doctor signing in from a clean one,
// and a burst of guesses from one address.

struct GuessFlood {
    std::vector<double> cleanSignIns; // milliseconds; only the accepted ones
    long cleanFailed = 0;
    std::atomic<long> checked = 0;   // wrong passwords the server looked at
    std::atomic<long> tryLater = 0;  // 请稍后再试: no room in the queue, sent again
    std::atomic<long> throttled = 0; // 密码错误次数过多
    std::atomic<long> failures = 0;  // anything else
    int burstChecked = 0, burstThrottled = 0, burstOther = 0;
};

enum class Guess { Checked, TryLater, Throttled, Failed };

Guess guess(quint16 port, quint32 from, const QByteArray& password)
{
    Connection connection(port, from);
    const std::optional<Reply> reply = connection.post("/quorina/doctor_login.php", signInForm(password), {});
    const QString msg = reply && reply->status == 200 ? messageOf(*reply) : QString();
    if (msg == u"账户名或密码错误"_s)
        return Guess::Checked;
    if (msg == u"请稍后再试"_s)
        return Guess::TryLater;
    return msg.startsWith(u"密码错误次数过多"_s) ? Guess::Throttled : Guess::Failed;
}

// Each flood address sends its guesses at once and each again while told to try later.
void floodGuesses(quint16 port, GuessFlood& flood, Clock::time_point deadline)
{
    std::vector<std::thread> guessers;
    for (int address = 0; address < FloodAddresses; ++address) {
        for (int i = 0; i < FloodGuesses; ++i) {
            guessers.emplace_back([&, address, i] {
                const quint32 from = (INADDR_LOOPBACK | (1u << 8)) + quint32(address) + 1; // 127.0.1.x
                const QByteArray password = "flood-" + QByteArray::number(address) + '-' + QByteArray::number(i);
                Guess answer = Guess::TryLater;
                while (answer == Guess::TryLater && Clock::now() < deadline) {
                    answer = guess(port, from, password);
                    if (answer == Guess::TryLater) {
                        ++flood.tryLater;
                        std::this_thread::sleep_for(std::chrono::milliseconds(50));
                    }
                }
                if (answer == Guess::Checked)
                    ++flood.checked;
                else if (answer == Guess::Throttled)
                    ++flood.throttled;
                else if (answer == Guess::Failed)
                    ++flood.failures;
            });
        }
    }
    for (std::thread& guesser : guessers)
        guesser.join();
}

void burstGuesses(quint16 port, GuessFlood& flood)
{
    std::vector<Guess> answers(BurstGuesses);
    std::latch ready(BurstGuesses);
    std::vector<std::thread> guessers;
    for (int i = 0; i < BurstGuesses; ++i) {
        guessers.emplace_back([&, i] {
            ready.arrive_and_wait();
            answers[size_t(i)] = guess(port, (INADDR_LOOPBACK | (2u << 8)) + 1, "burst-" + QByteArray::number(i));
        });
    }
    for (std::thread& guesser : guessers)
        guesser.join();
    flood.burstChecked = int(std::count(answers.begin(), answers.end(), Guess::Checked));
    flood.burstThrottled = int(std::count(answers.begin(), answers.end(), Guess::Throttled));
    flood.burstOther = BurstGuesses - flood.burstChecked - flood.burstThrottled;
}

std::unique_ptr<GuessFlood> guessRun(Store& store, const QString& dataDir, int seconds)
{
    // Room for every guesser's connection: connection shares are not what this measures.
    const Server server(dataDir,
                        store.serverArguments() + QStringList{u"--max-connections"_s, u"4096"_s,
                                                              u"--max-connections-per-address"_s, u"512"_s},
                        4);
    if (server.port() == 0) {
        std::fprintf(stderr, "server_load: the server did not start (%s/server.log)\n", qPrintable(dataDir));
        return nullptr;
    }
    auto result = std::make_unique<GuessFlood>();
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(seconds);
    std::thread flood([&] { floodGuesses(server.port(), *result, deadline); });
    const auto pause = std::chrono::milliseconds(seconds * 1000 / (CleanSignIns + 1));
    for (int i = 0; i < CleanSignIns; ++i) {
        std::this_thread::sleep_for(pause);
        Connection connection(server.port(), INADDR_LOOPBACK);
        const Clock::time_point start = Clock::now();
        const std::optional<Reply> reply = connection.post("/quorina/doctor_login.php", signInForm(), {});
        if (reply && accepted(*reply))
            result->cleanSignIns.push_back(millisecondsSince(start));
        else
            ++result->cleanFailed;
    }
    flood.join();
    burstGuesses(server.port(), *result);
    return result;
}

void print(const GuessFlood& g)
{
    std::printf("\nguesses: %d addresses (127.0.1.x) x %d wrong passwords at once, each sent again while told to "
                "try later, for the run's seconds:\n  %ld checked, %ld told 请稍后再试, %ld throttled, %ld failed "
                "otherwise; a doctor from 127.0.0.1 meanwhile: %zu sign-ins, slowest %.1f ms, %ld failed;\n  %d wrong "
                "passwords at once from 127.0.2.1: %d checked, %d throttled, %d otherwise\n",
                FloodAddresses, FloodGuesses, g.checked.load(), g.tryLater.load(), g.throttled.load(),
                g.failures.load(), g.cleanSignIns.size(), percentile(g.cleanSignIns, 100), g.cleanFailed, BurstGuesses,
                g.burstChecked, g.burstThrottled, g.burstOther);
    std::fflush(stdout);
}

// Every hostile socket is a descriptor in the bench, and a refused one is one in the
// server until it is closed; the server inherits this limit.
void raiseDescriptorLimit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return;
    const rlim_t wanted = 4 * rlim_t(HostileSocketCount);
    limit.rlim_cur = std::max(limit.rlim_cur, wanted);
    limit.rlim_max = std::max(limit.rlim_max, wanted);
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) {
        ::getrlimit(RLIMIT_NOFILE, &limit); // without the right to raise the hard limit: up to it
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

// Which runs to take; an unset filter takes all.
struct Filters {
    QString store;
    std::optional<int> workers, signIns, pause, hostile, guesses;
    int rounds = 1;

    static Filters from(const QStringList& arguments)
    {
        Filters filters;
        for (qsizetype i = 1; i + 1 < arguments.size(); ++i) {
            const QString& name = arguments[i];
            const QString& value = arguments[i + 1];
            if (name == u"--store"_s)
                filters.store = value.toLower();
            else if (name == u"--workers"_s)
                filters.workers = value.toInt();
            else if (name == u"--sign-ins"_s)
                filters.signIns = value.toInt();
            else if (name == u"--pause"_s)
                filters.pause = value.toInt();
            else if (name == u"--hostile"_s)
                filters.hostile = value.toInt();
            else if (name == u"--guesses"_s)
                filters.guesses = value.toInt();
            else if (name == u"--rounds"_s)
                filters.rounds = std::clamp(value.toInt(), 1, 9);
        }
        return filters;
    }

    bool take(bool postgres, int runWorkers, int runSignIns, int runPause) const
    {
        return hostile.value_or(0) == 0 && guesses.value_or(0) == 0 && takeStore(postgres) &&
               workers.value_or(runWorkers) == runWorkers && signIns.value_or(runSignIns) == runSignIns &&
               pause.value_or(runPause) == runPause;
    }
    // The hostile run is on SQLite: the store is not what it tests.
    bool takeHostile() const { return hostile.value_or(1) == 1 && guesses.value_or(0) == 0 && takeStore(false); }
    // So is the guess flood: the throttle's counts are shared through either store alike.
    bool takeGuesses() const { return guesses.value_or(1) == 1 && hostile.value_or(0) == 0 && takeStore(false); }
    bool takeStore(bool postgres) const
    {
        return store.isEmpty() || store == (postgres ? u"postgresql"_s : u"sqlite"_s);
    }
};

// A run on a fresh SQLite store of its own when it is taken, printed when it gave a result.
template <typename Run> auto runOnSqlite(bool taken, int seconds, Run run)
{
    QTemporaryDir dir;
    SqliteStore store(dir.path());
    decltype(run(store, dir.path(), seconds)) outcome{};
    if (taken)
        outcome = run(store, dir.path(), seconds);
    if (outcome)
        print(*outcome);
    return outcome;
}

} // namespace

int main(int argc, char** argv)
{
    const bool sqliteOnly =
        std::any_of(argv + 1, argv + argc, [](const char* a) { return std::strcmp(a, "sqlite") == 0; });
    if (!sqliteOnly)
        ScratchPostgres::reexecInsideCluster(argc, argv);
    raiseDescriptorLimit();
    QCoreApplication app(argc, argv);
    const int seconds = std::clamp(argc > 1 && argv[1][0] != '-' ? std::atoi(argv[1]) : 6, 1, 60);
    const Filters filters = Filters::from(app.arguments());
    const bool withPostgres = ScratchPostgres::available();

    std::printf("server_load: %d cores (nproc), %d connections, %d s per run, %d %% writes, the rest reads\n",
                QThread::idealThreadCount(), Connections, seconds, WritePercent);
    if (!withPostgres)
        std::printf("PostgreSQL skipped: no PGHOST and no pg_virtualenv\n");
    std::printf("%-10s %7s %8s %5s %9s %8s %8s %8s %9s %9s %8s %8s %13s %6s %8s\n", "store", "workers", "sign-ins",
                "pause", "requests", "req/s", "read p50", "read p99", "login p50", "login p99", "write p99", "failed",
                "writes kept", "burst", "slowest");
    std::printf("%-10s %7s %8s %5s %9s %8s %8s %8s %9s %9s %8s %8s %13s %6s %8s\n", "", "", "", "ms", "", "", "ms",
                "ms", "ms", "ms", "ms", "", "", "<=10 s", "ms");

    QList<Result> results;
    for (const bool postgres : {false, true}) {
        if ((postgres && !withPostgres) || (!postgres && filters.store == u"postgresql"_s))
            continue;
        for (int round = 0; round < filters.rounds; ++round) {
            for (const int workers : {1, 4}) {
                // 0 % shows what the workers give apart from the cost of password hashing.
                for (const auto [signInPercent, pauseMs] :
                     {std::pair{3, 0}, std::pair{0, 0}, std::pair{3, PausedMs}, std::pair{0, PausedMs}}) {
                    if (!filters.take(postgres, workers, signInPercent, pauseMs))
                        continue;
                    QTemporaryDir dir;
                    std::unique_ptr<Store> store;
                    if (postgres)
                        store = std::make_unique<PostgresStore>();
                    else
                        store = std::make_unique<SqliteStore>(dir.path());
                    if (const std::optional<Result> result =
                            measure(*store, dir.path(), round, workers, signInPercent, pauseMs, seconds)) {
                        print(*result);
                        results.append(*result);
                    }
                }
            }
        }
    }
    const auto hostile = runOnSqlite(filters.takeHostile(), seconds, hostileRun);
    const auto guesses = runOnSqlite(filters.takeGuesses(), seconds, guessRun);
    judge(results);
    if (hostile) {
        const double readP99 = percentile(hostile->reads, 99);
        std::printf("  hostile: the doctor's read p99 %.1f ms %s 50 ms beside %d idle sockets from one address; "
                    "%ld answered 503 (goal: none)\n",
                    readP99, readP99 < 50 ? "<" : ">=", HostileSocketCount, hostile->refused);
    }
    if (guesses) {
        const double slowest = percentile(guesses->cleanSignIns, 100);
        std::printf("  guesses: a clean address's slowest sign-in %.1f ms %s %d ms during the flood (%ld failed); "
                    "%d of %d parallel wrong passwords from one address checked (budget: %d)\n",
                    slowest, slowest < CleanSignInGoalMs ? "<" : ">=", CleanSignInGoalMs, guesses->cleanFailed,
                    guesses->burstChecked, BurstGuesses, PairBudget);
    }
    return results.isEmpty() && !hostile && !guesses ? 1 : 0;
}
