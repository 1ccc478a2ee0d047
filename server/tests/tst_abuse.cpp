// What one hostile client must not be able to do to the others: hold connections
// open, make the server buffer huge bodies, store junk as media, guess passwords
// or list account names; and a data directory the server cannot write.
#include "RawConnection.h"
#include "StoreAccess.h"
#include "TestMedia.h"
#include "TestServer.h"
#include "TestStore.h"
#include "core/Database.h"
#include "core/DatabaseError.h"
#include "core/LoginThrottle.h"
#include "http/FormCodec.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString Did = u"1"_s;
constexpr int IdleSeconds = 2;

// Each entry in fields must bring its own CRLF: the last one added here is the blank line that
// ends the head. Without it that CRLF only ends the field and the head stays open, as in the 16
// KiB row below.
QByteArray head(const QByteArray& requestLine, const QByteArray& fields)
{
    return requestLine + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + fields + "\r\n";
}

// Distinct loopback addresses stand for distinct clients. The login tests take numbers of their
// own, 2 to 7, 9 and 10, because the server counts failures by address and these tests share one
// server; a reused number would inherit earlier failures.
QHostAddress client(int n)
{
    return QHostAddress(u"127.0.0.%1"_s.arg(n));
}

// The reverse proxy the server believes about its clients' addresses.
const QHostAddress TrustedProxy = client(9);

// The Set-Cookie line of an answer's head that sets `name`, without "Set-Cookie: ".
QByteArray setCookie(const RawConnection::Answer& answer, const QByteArray& name)
{
    for (const QByteArray& line : answer.head.split('\n')) {
        const QByteArray field = line.trimmed();
        if (field.toLower().startsWith("set-cookie:") && field.sliced(11).trimmed().startsWith(name + '='))
            return field.sliced(11).trimmed();
    }
    return {};
}

QByteArray contactRequest(const QByteArray& forwardedFor = {})
{
    return head("GET /quorina/html/contact.php",
                forwardedFor.isEmpty() ? QByteArray() : "X-Forwarded-For: " + forwardedFor + "\r\n");
}

// One request answered on `connection`, which stays open: the server has taken
// the connection in and counts it among the open ones. `next` is sent in the same
// write, so the server has seen it by the time the answer arrives: the start of a
// request leaves the connection in the middle of one.
bool answeredAndKept(RawConnection& connection, const QByteArray& next = {}, const QByteArray& forwardedFor = {})
{
    connection.send(contactRequest(forwardedFor) + next);
    const RawConnection::Answer answer = connection.receive(3000);
    return answer.status == 200 && !answer.closed;
}

// New clients, one after the other, until one is served; it is returned, still
// open. The server sees a client that left go on its own time. Not a QTRY_
// condition, which is tried again after it holds: each try takes a connection of its own.
std::unique_ptr<RawConnection> servedWithin(const TestServer& server, int ms, const QHostAddress& from,
                                            const QByteArray& forwardedFor = {})
{
    const QDeadlineTimer deadline(ms);
    do {
        auto next = std::make_unique<RawConnection>(server.base(), from);
        if (answeredAndKept(*next, {}, forwardedFor))
            return next;
        QTest::qWait(50);
    } while (!deadline.hasExpired());
    return nullptr;
}

// A connection that has had one request answered and then sent `next`.
std::unique_ptr<RawConnection> keptConnection(const TestServer& server, const QByteArray& next = {})
{
    auto connection = std::make_unique<RawConnection>(server.base());
    return answeredAndKept(*connection, next) ? std::move(connection) : nullptr;
}

// A store that fails every new media row, as a full disk would.
bool failMediaRows(const TestServer& server)
{
    // SQLite takes the failing statement in the trigger body itself; a PostgreSQL trigger calls a
    // function, so that one is created first.
    if (!TestStore::usesPostgres())
        return onDatabase(server, u"CREATE TRIGGER full_disk BEFORE INSERT ON media "
                                  u"BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"_s);
    return onDatabase(server, u"CREATE FUNCTION full_disk() RETURNS trigger LANGUAGE plpgsql AS "
                              u"$$BEGIN RAISE EXCEPTION 'could not extend file: No space left on device'; END$$"_s) &&
           onDatabase(server,
                      u"CREATE TRIGGER full_disk BEFORE INSERT ON media FOR EACH ROW EXECUTE FUNCTION full_disk()"_s);
}

bool acceptMediaRows(const TestServer& server)
{
    if (!TestStore::usesPostgres())
        return onDatabase(server, u"DROP TRIGGER full_disk"_s);
    // Reverse order of creation: PostgreSQL refuses to drop a function that a trigger still uses.
    return onDatabase(server, u"DROP TRIGGER full_disk ON media"_s) &&
           onDatabase(server, u"DROP FUNCTION full_disk()"_s);
}

} // namespace

class AbuseTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void hostileRequests_data();
    void hostileRequests();
    void connectionCap();
    void addressShares_data();
    void addressShares();
    void slowHeads_data();
    void slowHeads();
    void statisticsQueriesNeedJournal();
    void uploads_data();
    void uploads();
    void guessingDelaysOnlyTheGuesser();
    void guessingManyNamesFromOneAddress();
    void knownDeviceSignsInAtALockedAddress();
    void parallelGuessesGetNoMoreChecks();
    void guessingBehindTheTrustedProxy();
    void takenNamesCannotBeListed();
    void legacyHashRehashedAtSignIn();
    void unwritableDatabaseRefusedAtStart();
    void unwritableMediaDirectoryRefusedAtStart();
    void lostWalIndexRefusesWritesAndStaysUp();

private:
    // forwardedFor: an X-Forwarded-For header to send along; cookie: a Cookie header's value.
    RawConnection::Answer signInFrom(const QHostAddress& from, const QString& user, const QString& password,
                                     const QByteArray& forwardedFor = {}, const QByteArray& cookie = {});
    QString loginFrom(const QHostAddress& from, const QString& user, const QString& password,
                      const QByteArray& forwardedFor = {}, const QByteArray& cookie = {});
    int mediaFiles() const;

    // The burst of parallel guesses takes more connections than an address's default share.
    TestServer m_server{TestServer::defaultArguments() + QStringList{u"--idle-timeout"_s, QString::number(IdleSeconds),
                                                                     u"--trusted-proxy"_s, TrustedProxy.toString(),
                                                                     u"--max-connections-per-address"_s, u"64"_s}};
    std::unique_ptr<TestClient> m_doctor;
};

void AbuseTest::initTestCase()
{
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
    m_doctor = std::make_unique<TestClient>(m_server);
    QVERIFY(m_doctor->login());
}

RawConnection::Answer AbuseTest::signInFrom(const QHostAddress& from, const QString& user, const QString& password,
                                            const QByteArray& forwardedFor, const QByteArray& cookie)
{
    RawConnection connection(m_server.base(), from);
    const QByteArray body = FormCodec::encode({{u"user"_s, user},
                                               {u"password"_s, password},
                                               {u"version"_s, u"1.1.4"_s},
                                               {u"os"_s, u"Android"_s},
                                               {u"channel"_s, u"myapp"_s}});
    QByteArray request = RawConnection::formRequest(u"/quorina/doctor_login.php"_s, body);
    if (!forwardedFor.isEmpty())
        request.insert(request.indexOf("\r\n") + 2, "X-Forwarded-For: " + forwardedFor + "\r\n");
    if (!cookie.isEmpty())
        request.insert(request.indexOf("\r\n") + 2, "Cookie: " + cookie + "\r\n");
    connection.send(request);
    return connection.receive(10000);
}

QString AbuseTest::loginFrom(const QHostAddress& from, const QString& user, const QString& password,
                             const QByteArray& forwardedFor, const QByteArray& cookie)
{
    const QByteArray body = signInFrom(from, user, password, forwardedFor, cookie).body;
    return QJsonDocument::fromJson(body).object().value(u"msg"_s).toString();
}

int AbuseTest::mediaFiles() const
{
    // Hidden files count too, so a leftover dot file of a failed upload would be noticed.
    return int(QDir(QDir(m_server.dataDir()).filePath(u"media"_s)).entryList(QDir::Files | QDir::Hidden).size());
}

void AbuseTest::hostileRequests_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("status"); // 0: no answer at all
    QTest::addColumn<QString>("answer");
    // True where the server must hang up: after a refusal that leaves the rest of the request
    // unread or unclear, or when the idle time is over. False where the request was complete and
    // the connection can serve another.
    QTest::addColumn<bool>("closes");
    // Heads only: the refusal must come before the body, which never follows.
    QTest::newRow("upload over 8 MiB") << head("PUT /quorina/add_picture.php?uid=1&direction=1",
                                               "Content-Length: 8388609\r\n")
                                       << 413 << u"请求内容过大（最多 8388608 字节）"_s << true;
    // The limit goes by target: 8388608 bytes for the upload above, which exceeds it by a single
    // byte, 1048576 for a form to a script, 65536 for a page.
    QTest::newRow("1 GB to a public script") << head("POST /quorina/doctor_login.php", "Content-Length: 1073741824\r\n")
                                             << 413 << u"请求内容过大（最多 1048576 字节）"_s << true;
    QTest::newRow("large form to a page")
        << head("POST /kovrim/infocenter/doctorindex.html", "Content-Length: 70000\r\n") << 413
        << u"请求内容过大（最多 65536 字节）"_s << true;
    // A chunked body has no length up front to hold against the limit, so the server asks for
    // Content-Length, the word looked for in its answer.
    QTest::newRow("chunked body") << head("POST /quorina/doctor_login.php", "Transfer-Encoding: chunked\r\n") << 411
                                  << u"Content-Length"_s << true;
    QTest::newRow("two lengths") << head("POST /quorina/doctor_login.php",
                                         "Content-Length: 5\r\nContent-Length: 900000000\r\n")
                                 << 400 << u"请求格式错误"_s << true;
    // No CRLF follows the padding, so the one head() adds ends this field only and the blank line
    // never arrives. The refusal has to come from the size, 17000 bytes of padding against 16384,
    // before the head is complete.
    QTest::newRow("head over 16 KiB") << head("GET /quorina/html/contact.php", "X-Pad: " + QByteArray(17000, 'a'))
                                      << 431 << u"请求头过大"_s << true;
    QTest::newRow("statistics query too long")
        << head("GET /Statistics/Lumora.html?x=" + QByteArray(3000, 'a'), {}) << 414 << u"统计参数过长"_s << false;
    // G is not a hexadecimal digit, so the query cannot be decoded. The script's address still
    // answers with status 200 and puts the reason in the body.
    QTest::newRow("broken escape in the query")
        << RawConnection::formRequest(u"/quorina/loadopenning_doctor.php?rand=%G1"_s, {}) << 200
        << u"查询参数错误：表单编码错误：“%”后应为两位十六进制数"_s << false;
    QTest::newRow("silent connection") << QByteArray() << 0 << QString() << true;
    QTest::newRow("head never finished") << QByteArray("GET / HTTP/1.1\r\nHost: x\r\n") << 0 << QString() << true;
}

void AbuseTest::hostileRequests()
{
    QFETCH(QByteArray, request);
    QFETCH(int, status);
    QFETCH(QString, answer);
    QFETCH(bool, closes);
    RawConnection connection(m_server.base());
    QVERIFY(connection.isConnected());
    connection.send(request);
    // Silence is cut off after the idle time; everything else is answered at once.
    const int patience = status == 0 ? (IdleSeconds + 2) * 1000 : 2000;
    // For rows with an answer the 2000 ms equal the idle time, so a reply sent only when that runs
    // out comes too late; silent rows get 4000 ms, two seconds beyond it.
    const RawConnection::Answer got = connection.receive(patience);
    QCOMPARE(got.status, status);
    QVERIFY2(QString::fromUtf8(got.body).contains(answer), got.body.constData());
    QVERIFY2(got.elapsedMs < patience, QByteArray::number(got.elapsedMs).constData());
    // One second is shorter than the idle time, so a connection the server keeps open is not taken
    // for closed because it timed out meanwhile.
    QCOMPARE(connection.waitForClose(1000), closes);
    QVERIFY(m_server.isRunning());
}

void AbuseTest::connectionCap()
{
    TestServer server(TestServer::defaultArguments() + QStringList{u"--max-connections"_s, u"4"_s});
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    const QByteArray headStarted = "GET /quorina/html/contact.php HTTP/1.1\r\n";
    const QByteArray login = RawConnection::formRequest(u"/quorina/doctor_login.php"_s, "user=a&password=b");
    const std::unique_ptr<RawConnection> oldestIdle = keptConnection(server);
    const std::unique_ptr<RawConnection> newerIdle = keptConnection(server);
    // In the middle of a request: its body still coming, its head still coming.
    const std::unique_ptr<RawConnection> inBody = keptConnection(server, login.first(login.size() - 5));
    const std::unique_ptr<RawConnection> inHead = keptConnection(server, headStarted);
    QVERIFY(oldestIdle);
    QVERIFY(newerIdle);
    QVERIFY(inBody);
    QVERIFY(inHead);

    // At the cap a newcomer is served in the place of the connection idle longest.
    RawConnection first(server.base());
    QVERIFY(answeredAndKept(first, headStarted));
    QVERIFY(oldestIdle->waitForClose(3000));
    RawConnection second(server.base());
    QVERIFY(answeredAndKept(second, headStarted));
    QVERIFY(newerIdle->waitForClose(3000));

    // Nobody is idle: the next one is refused, and no request under way was cut off.
    RawConnection extra(server.base());
    const RawConnection::Answer refused = extra.receive(3000);
    QCOMPARE(refused.status, 503);
    QVERIFY(QString::fromUtf8(refused.body).contains(u"服务器繁忙"_s));
    QVERIFY(extra.waitForClose(1000));
    inBody->send(login.last(5));
    QCOMPARE(inBody->receive(10000).status, 200);
    const QByteArray headEnd = "Host: 127.0.0.1\r\n\r\n";
    for (RawConnection* connection : {inHead.get(), &first, &second}) {
        connection->send(headEnd);
        QCOMPARE(connection->receive(3000).status, 200);
    }
}

void AbuseTest::addressShares_data()
{
    QTest::addColumn<QHostAddress>("peer");
    QTest::addColumn<QByteArray>("hog");   // X-Forwarded-For of the address over its share
    QTest::addColumn<QByteArray>("other"); // of a client the hog must not crowd out
    QTest::addColumn<QHostAddress>("otherPeer");
    QTest::newRow("direct clients") << client(20) << QByteArray() << QByteArray() << client(21);
    QTest::newRow("behind the trusted proxy")
        << TrustedProxy << QByteArray("198.51.100.20") << QByteArray("198.51.100.21") << TrustedProxy;
    // The header is believed only from the proxy: a direct client cannot spread over names.
    QTest::newRow("direct client naming others")
        << client(22) << QByteArray("198.51.100.22, 198.51.100.23") << QByteArray() << client(23);
}

void AbuseTest::addressShares()
{
    QFETCH(QHostAddress, peer);
    QFETCH(QByteArray, hog);
    QFETCH(QByteArray, other);
    QFETCH(QHostAddress, otherPeer);
    TestServer server(TestServer::defaultArguments() + QStringList{u"--max-connections-per-address"_s, u"2"_s,
                                                                   u"--trusted-proxy"_s, TrustedProxy.toString()});
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < 2; ++i) {
        held.push_back(std::make_unique<RawConnection>(server.base(), peer));
        QVERIFY(answeredAndKept(*held.back(), {}, hog));
    }
    const auto refusedOnce = [&] {
        RawConnection extra(server.base(), peer);
        extra.send(contactRequest(hog));
        const RawConnection::Answer refused = extra.receive(3000);
        return refused.status == 503 && QString::fromUtf8(refused.body).contains(u"此地址的连接过多"_s) &&
               extra.waitForClose(1000);
    };
    QVERIFY(refusedOnce());
    RawConnection otherClient(server.base(), otherPeer);
    QVERIFY(answeredAndKept(otherClient, {}, other));

    // A connection that leaves gives its place back, once: one newcomer gets it, the next does not.
    held.pop_back();
    held.push_back(servedWithin(server, 5000, peer, hog));
    QVERIFY(held.back());
    QVERIFY(refusedOnce());
}

void AbuseTest::slowHeads_data()
{
    QTest::addColumn<bool>("keptFirst");     // one request answered before
    QTest::addColumn<QByteArray>("trickle"); // sent a byte at a time; empty: nothing at all
    QTest::addColumn<bool>("closes");
    const QByteArray unfinished =
        "GET /quorina/html/contact.php HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Pad: " + QByteArray(40, 'a');
    QTest::newRow("silent new connection") << false << QByteArray() << true;
    QTest::newRow("head trickling in") << false << unfinished << true;
    QTest::newRow("next head trickling in") << true << unfinished << true;
    QTest::newRow("waiting between requests") << true << QByteArray() << false;
}

void AbuseTest::slowHeads()
{
    QFETCH(bool, keptFirst);
    QFETCH(QByteArray, trickle);
    QFETCH(bool, closes);
    constexpr int HeadMs = 1000;
    // The idle time is long: only the head time can close a connection here.
    TestServer server(TestServer::defaultArguments() + QStringList{u"--head-timeout"_s, u"1"_s});
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    std::unique_ptr<RawConnection> connection =
        keptFirst ? keptConnection(server) : std::make_unique<RawConnection>(server.base());
    QVERIFY(connection && connection->isConnected());
    QElapsedTimer waited;
    waited.start();
    qsizetype sent = 0;
    bool closed = false;
    // One byte every 100 ms keeps the connection from being silent.
    while (!closed && waited.elapsed() < HeadMs * 3) {
        if (sent < trickle.size())
            connection->send(trickle.sliced(sent++, 1));
        closed = connection->waitForClose(100);
    }
    QCOMPARE(closed, closes);
    if (closes)
        QVERIFY2(waited.elapsed() >= HeadMs - 100, QByteArray::number(waited.elapsed()).constData());
    else
        QVERIFY(answeredAndKept(*connection));
}

void AbuseTest::statisticsQueriesNeedJournal()
{
    // Started with --now alone, so without --journal: the statistics page itself must still
    // answer, while the list of queries must not exist.
    TestServer server({u"--now"_s, QString::fromLatin1(TestServer::Now)});
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    TestClient anyone(server);
    QCOMPARE(anyone.get(u"/Statistics/Lumora.html?version=1.1.4&os=Android"_s).status, 200);
    QCOMPARE(anyone.get(u"/Statistics/queries"_s).status, 404);
}

void AbuseTest::uploads_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("failingStore");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("refusal"); // empty: stored
    // The length is given because the fourth byte is zero; a plain C string would end before it.
    QByteArray fakeMp3("\xFF\xFB\x90\x00", 4);
    fakeMp3 += "<html><body><script>document.write(document.cookie)</script></body></html>";
    fakeMp3.append(QByteArray(3000, ' '));
    const QString picture = u"uid=1&direction=1"_s;
    QTest::newRow("6000 x 6000 picture") << u"add_picture.php"_s << picture << TestMedia::jpeg(6000, 6000) << false
                                         << 200 << QString();
    QTest::newRow("frame header then HTML as recording")
        << u"upload_voice.php"_s << u"did=1"_s << fakeMp3 << false << 200 << u"录音格式错误，只接受 MP3 录音"_s;
    QTest::newRow("store fails") << u"add_picture.php"_s << picture << TestMedia::jpeg() << true << 500
                                 << u"服务器内部错误，请稍后重试"_s;
}

void AbuseTest::uploads()
{
    QFETCH(QString, script);
    QFETCH(QString, query);
    QFETCH(QByteArray, body);
    QFETCH(bool, failingStore);
    QFETCH(int, status);
    QFETCH(QString, refusal);
    const int filesBefore = mediaFiles();
    if (failingStore)
        QVERIFY(failMediaRows(m_server));
    const TestClient::Reply reply = m_doctor->put(script, query, body);
    // Before the comparisons, since a failed one returns at once and would leave the trigger in
    // the shared server's database for the tests that follow.
    if (failingStore)
        QVERIFY(acceptMediaRows(m_server));
    QCOMPARE(reply.status, status);
    if (!refusal.isEmpty()) {
        QCOMPARE(reply.msg(), refusal);
        QCOMPARE(mediaFiles(), filesBefore); // nothing half-stored
        return;
    }
    QVERIFY2(reply.ok(), qPrintable(reply.msg()));
    QCOMPARE(mediaFiles(), filesBefore + 1);
    const TestClient::Reply served = m_doctor->get(QUrl(reply.json[u"picture"_s].toString()).path());
    QCOMPARE(served.status, 200);
    QCOMPARE(served.body, body);
    QCOMPARE(served.header("x-content-type-options"), QByteArray("nosniff"));
}

void AbuseTest::guessingDelaysOnlyTheGuesser()
{
    const QString user = TestClient::demoUser();
    const QHostAddress guesser = client(2);
    for (int i = 0; i < LoginThrottle::FreeFailures; ++i)
        QCOMPARE(loginFrom(guesser, user, u"guess-%1"_s.arg(i)), u"账户名或密码错误"_s);
    // The server's clock stands still, so the guesser's first delay never runs out:
    // even the right password is not looked at from there.
    const QString delayed = u"密码错误次数过多，请 1 秒后再试"_s;
    QCOMPARE(loginFrom(guesser, user, TestClient::demoPassword()), delayed);
    // The doctor, from an address that has not been guessing, signs in at once.
    QCOMPARE(loginFrom(client(3), user, TestClient::demoPassword()), u"ok"_s);
    QVERIFY(TestClient(m_server).login());

    // The count is in the database: a restart does not give the guesser a fresh start.
    m_server.stop();
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
    // Later tests use m_doctor, so it has to be signed in to the restarted server.
    m_doctor = std::make_unique<TestClient>(m_server);
    QVERIFY(m_doctor->login());
    // The sign-ins from other addresses in between have not cleared this address's count either.
    QCOMPARE(loginFrom(guesser, user, TestClient::demoPassword()), delayed);
}

void AbuseTest::guessingManyNamesFromOneAddress()
{
    const QHostAddress sprayer = client(4);
    // A new name each time keeps the count per name at one, so only the limit per address can step
    // in. The first refusal comes on attempt AddressFailuresPerHour + 1, and with the clock
    // standing still the full 60 minutes remain.
    for (int i = 0; i < LoginThrottle::AddressFailuresPerHour; ++i)
        QCOMPARE(loginFrom(sprayer, u"name%1"_s.arg(i), u"guess"_s), u"账户名或密码错误"_s);
    // Every name was tried only once, but the address has used up its hour.
    QCOMPARE(loginFrom(sprayer, TestClient::demoUser(), TestClient::demoPassword()),
             u"密码错误次数过多，请 60 分钟后再试"_s);
    QCOMPARE(loginFrom(client(5), TestClient::demoUser(), TestClient::demoPassword()), u"ok"_s);
}

void AbuseTest::knownDeviceSignsInAtALockedAddress()
{
    const QString user = TestClient::demoUser(), password = TestClient::demoPassword();
    const QString ok = u"ok"_s, wrong = u"账户名或密码错误"_s;
    const QHostAddress clinic = client(13); // one address for every doctor behind it
    auto deviceOf = [&](const QHostAddress& from) {
        const QByteArray line = setCookie(signInFrom(from, user, password), "TSR_DEVICE");
        return line.left(line.indexOf(';'));
    };
    const QByteArray device = deviceOf(clinic);
    QVERIFY(device.size() > 64);
    const QByteArray line = setCookie(signInFrom(clinic, user, password), "TSR_DEVICE");
    for (const char* attribute : {"; HttpOnly", "; Path=/quorina/doctor_login.php", "; Max-Age=31536000"})
        QVERIFY2(line.contains(attribute), line.constData());
    QVERIFY(!line.startsWith(device)); // a new one at each sign-in

    for (int i = 0; i < LoginThrottle::AddressFailuresPerHour; ++i)
        QCOMPARE(loginFrom(clinic, u"nat-name%1"_s.arg(i), u"guess"_s), wrong);
    const QString locked = u"密码错误次数过多，请 60 分钟后再试"_s;
    QCOMPARE(loginFrom(clinic, user, password), locked);
    QCOMPARE(loginFrom(clinic, user, password, {}, device), ok);
    // Good only for its own account, and only as it was given.
    QCOMPARE(loginFrom(clinic, u"nat-name0"_s, u"guess"_s, {}, device), locked);
    QByteArray forged = device;
    forged.back() = forged.back() == '0' ? '1' : '0';
    QCOMPARE(loginFrom(clinic, user, password, {}, forged), locked);

    // A device's own failures hold it back, not the address it is at nor the doctor's other devices.
    const QHostAddress desk = client(14);
    const QByteArray other = deviceOf(desk);
    for (int i = 0; i < LoginThrottle::FreeFailures; ++i)
        QCOMPARE(loginFrom(desk, user, u"device-guess-%1"_s.arg(i), {}, other), wrong);
    QCOMPARE(loginFrom(desk, user, password, {}, other), u"密码错误次数过多，请 1 秒后再试"_s);
    QCOMPARE(loginFrom(desk, user, password), ok);
    QCOMPARE(loginFrom(clinic, user, password, {}, device), ok);
}

void AbuseTest::parallelGuessesGetNoMoreChecks()
{
    // All sent before the first password check can return: each is looked at only while
    // the checks under way, counted as failures, leave room.
    const QHostAddress burst = client(11);
    const QByteArray body = FormCodec::encode({{u"user"_s, TestClient::demoUser()},
                                               {u"password"_s, u"parallel-guess"_s},
                                               {u"version"_s, u"1.1.4"_s},
                                               {u"os"_s, u"Android"_s},
                                               {u"channel"_s, u"myapp"_s}});
    std::vector<std::unique_ptr<RawConnection>> connections;
    for (int i = 0; i < 40; ++i) {
        connections.push_back(std::make_unique<RawConnection>(m_server.base(), burst));
        QVERIFY(connections.back()->isConnected());
    }
    for (auto& connection : connections)
        connection->send(RawConnection::formRequest(u"/quorina/doctor_login.php"_s, body));
    int checked = 0;
    for (auto& connection : connections) {
        const QString msg =
            QJsonDocument::fromJson(connection->receive(20000).body).object().value(u"msg"_s).toString();
        if (msg == u"账户名或密码错误"_s)
            ++checked;
        else
            QVERIFY2(msg.startsWith(u"密码错误次数过多"_s), qPrintable(msg));
    }
    QCOMPARE(checked, LoginThrottle::FreeFailures);
    QCOMPARE(loginFrom(client(12), TestClient::demoUser(), TestClient::demoPassword()), u"ok"_s);
}

// Where the header lists several addresses, the last one counts: a proxy appends the address it
// saw, and what stands before it may have been written by the client.
void AbuseTest::guessingBehindTheTrustedProxy()
{
    const QString user = TestClient::demoUser();
    const QString wrong = u"账户名或密码错误"_s;
    const QString delayed = u"密码错误次数过多，请 1 秒后再试"_s;
    for (int i = 0; i < LoginThrottle::FreeFailures; ++i)
        QCOMPARE(loginFrom(TrustedProxy, user, u"guess-%1"_s.arg(i), "198.51.100.1"), wrong);
    // Counted under the client the proxy names, not under the proxy itself.
    QCOMPARE(loginFrom(TrustedProxy, user, TestClient::demoPassword(), "198.51.100.1"), delayed);
    QCOMPARE(loginFrom(TrustedProxy, user, TestClient::demoPassword(), "198.51.100.2"), u"ok"_s);
    // A client cannot shift its guesses onto another address by writing the header itself.
    QCOMPARE(loginFrom(TrustedProxy, user, TestClient::demoPassword(), "198.51.100.3, 198.51.100.1"), delayed);
    // Client 10 is not the trusted proxy, so its header is ignored. Its guesses count against
    // itself: naming another address does not end the delay, and the address it named first can
    // still sign in through the proxy.
    const QHostAddress direct = client(10);
    for (int i = 0; i < LoginThrottle::FreeFailures; ++i)
        QCOMPARE(loginFrom(direct, user, u"guess-%1"_s.arg(i), "198.51.100.4"), wrong);
    QCOMPARE(loginFrom(direct, user, TestClient::demoPassword(), "198.51.100.5"), delayed);
    QCOMPARE(loginFrom(TrustedProxy, user, TestClient::demoPassword(), "198.51.100.4"), u"ok"_s);
}

void AbuseTest::takenNamesCannotBeListed()
{
    auto registerFrom = [&](const QHostAddress& from, const QString& account) {
        RawConnection connection(m_server.base(), from);
        const QByteArray body = FormCodec::encode({{u"account"_s, account},
                                                   {u"password"_s, u"a-good-pass"_s},
                                                   {u"password2"_s, u"a-good-pass"_s},
                                                   {u"name"_s, u"钱医生"_s}});
        connection.send(RawConnection::formRequest(u"/kovrim/infocenter/doctorindex.html"_s, body));
        return QString::fromUtf8(connection.receive(10000).body);
    };
    const QHostAddress lister = client(6);
    // Each of these answers tells that a name exists; after NamesTakenPerHour of them the address
    // gets no more.
    for (int i = 0; i < LoginThrottle::NamesTakenPerHour; ++i)
        QVERIFY(registerFrom(lister, TestClient::demoUser()).contains(u"该账户名已被注册"_s));
    // A free name is refused in the same way, so from here on the answer no longer tells free from
    // taken.
    const QString stopped = registerFrom(lister, u"free.name"_s);
    QVERIFY2(stopped.contains(u"尝试次数过多，请 60 分钟后再试"_s), qPrintable(stopped));
    QVERIFY(!stopped.contains(u"该账户名已被注册"_s));
    QVERIFY(registerFrom(client(7), TestClient::demoUser()).contains(u"该账户名已被注册"_s));
    // Also shows that the refused attempt above did not take the name.
    QVERIFY(registerFrom(client(7), u"free.name"_s).contains(u"注册成功"_s));
}

void AbuseTest::legacyHashRehashedAtSignIn()
{
    QVERIFY(m_doctor->registerDoctor(u"legacy.doctor"_s, u"first-pass-1"_s, u"周医生"_s));
    // As stored before Argon2id: PBKDF2-HMAC-SHA256 of "password" (salt "salt", 4096 rounds).
    QVERIFY(onDatabase(
        m_server,
        u"UPDATE doctors SET password_argon2id = '', password_salt = ?, password_iterations = 4096, "
        u"password_hash = ? WHERE account = 'legacy.doctor'"_s,
        {QByteArray("salt"), QByteArray::fromHex("c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a")}));
    TestClient doctor(m_server);
    // The password from the registration must be dead, or the sign-in below would prove nothing
    // about the old hash.
    QVERIFY(!doctor.login(u"legacy.doctor"_s, u"first-pass-1"_s));
    QVERIFY(doctor.login(u"legacy.doctor"_s, u"password"_s));
    // That sign-in replaces the old hash by an Argon2id one, as the server has the plain password
    // in hand then; the PBKDF2 columns are emptied.
    const QString where = u" FROM doctors WHERE account = 'legacy.doctor'"_s;
    QVERIFY(databaseValue(m_server, u"SELECT password_argon2id"_s + where).toString().startsWith(u"$argon2id$"_s));
    QCOMPARE(databaseValue(m_server, u"SELECT password_iterations"_s + where).toInt(), 0);
    QCOMPARE(databaseValue(m_server, u"SELECT length(password_hash)"_s + where).toInt(), 0);
    QVERIFY(TestClient(m_server).login(u"legacy.doctor"_s, u"password"_s));
}

void AbuseTest::unwritableDatabaseRefusedAtStart()
{
    if (TestStore::usesPostgres())
        QSKIP("file permissions of the SQLite store; PostgreSQL's are its roles'");
    TestServer server;
    // A first run creates the database and the media directory, whose permissions are then taken
    // away.
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    server.stop();
    // Root ignores permission bits, so the server has to run as another user for the refusal to
    // occur.
    if (!server.runUnprivileged())
        QSKIP("the server binary lies where the unprivileged user cannot run it");
    const QString dir = server.dataDir();
    const QString file = QDir(dir).filePath(u"tessara.db"_s);
    QVERIFY(QFile::exists(file));
    const auto readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    // Directories keep the execute bits, without which the files in them could not be reached at
    // all and the server would fail for another reason.
    const auto exec = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    // The directory is made read-only too, because SQLite creates its journal beside the database
    // file.
    QVERIFY(QFile::setPermissions(dir, readOnly | exec));
    QVERIFY(QFile::setPermissions(QDir(dir).filePath(u"media"_s), readOnly | exec));
    QVERIFY(QFile::setPermissions(file, readOnly));

    const bool started = server.start();
    // Done before the checks, since a failing one returns at once.
    QFile::setPermissions(dir, readOnly | exec | QFile::WriteOwner); // let the temporary directory go
    QVERIFY(!started);
    QVERIFY2(server.errorString().contains(u"cannot be written"_s), qPrintable(server.errorString()));
    QCOMPARE(server.exitCode(), 1);
}

void AbuseTest::unwritableMediaDirectoryRefusedAtStart()
{
    TestServer server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    server.stop();
    if (!server.runUnprivileged())
        QSKIP("the server binary lies where the unprivileged user cannot run it");
    const QString media = QDir(server.dataDir()).filePath(u"media"_s);
    const auto readAndEnter =
        QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    // The media check comes before the store is opened: the store needs no rights here.
    QVERIFY(QFile::setPermissions(server.dataDir(), readAndEnter));
    QVERIFY(QFile::setPermissions(media, readAndEnter));

    const bool started = server.start();
    QFile::setPermissions(server.dataDir(), readAndEnter | QFile::WriteOwner); // let the temporary directory go
    QVERIFY(!started);
    QVERIFY2(server.errorString().contains(u"media directory"_s), qPrintable(server.errorString()));
    QCOMPARE(server.exitCode(), 1);
}

void AbuseTest::lostWalIndexRefusesWritesAndStaysUp()
{
    if (TestStore::usesPostgres())
        QSKIP("SQLite's WAL index file; PostgreSQL maps no file of its store into the server");
    TestServer server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    TestClient doctor(server);
    QVERIFY(doctor.login());
    const FormFields message{
        {u"uid"_s, u"2"_s}, {u"did"_s, doctor.doctorId()}, {u"direction"_s, u"1"_s}, {u"text"_s, u"before"_s}};
    QVERIFY(doctor.post(u"add_message_text.php"_s, message).ok());
    // Cut short under the server's mapping of it, as another program could; an
    // immutable file (chattr +i) fails the same way, on writes only.
    QFile index(QDir(server.dataDir()).filePath(u"tessara.db-shm"_s));
    QVERIFY(index.exists());
    QVERIFY(index.resize(0));

    for (int i = 0; i < 2; ++i) {
        const TestClient::Reply refused = doctor.post(u"add_message_text.php"_s, message);
        QCOMPARE(refused.status, 500);
        QCOMPARE(refused.msg(), u"服务器内部错误，请稍后重试"_s);
    }
    QVERIFY(server.isRunning());
    QVERIFY(doctor.post(u"doctor_info.php"_s, {{u"uid"_s, {}}, {u"did"_s, doctor.doctorId()}}).ok());
    QFile log(QDir(server.dataDir()).filePath(u"server.log"_s));
    QVERIFY(log.open(QIODevice::ReadOnly));
    QVERIFY(log.readAll().contains("write refused: the shared-memory file"));
}

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    AbuseTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_abuse.moc"
