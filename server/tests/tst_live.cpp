// The live channel: who may open it, what it says and when, across processes, and
// how its connections are limited, kept alive and ended.
#include "LiveClient.h"
#include "RawConnection.h"
#include "TestServer.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTest>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString Did = u"1"_s;
const QString Patient = u"2"_s;

// Builds the handshake by hand, so that a test sees the server's raw HTTP answer. An empty token
// leaves out the whole Cookie line instead of sending an empty cookie. The blank line at the end
// closes the header, and without it the server would go on waiting for more.
QByteArray upgradeRequest(const QByteArray& token, const QByteArray& path = "/quorina/live")
{
    QByteArray request = "GET " + path +
                         " HTTP/1.1\r\nHost: x\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                         "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n";
    if (!token.isEmpty())
        request += "Cookie: TSR_SESSION=" + token + "\r\n";
    return request + "\r\n";
}

// The extra arguments are appended last, for example {"--max-live-connections", "2"} in liveCaps.
// The 1 and 3 seconds set here are what the waits in silentConnectionIsClosedAnsweringOneIsKept
// are measured against, so they have to be changed together.
QStringList withLiveOptions(QStringList extra = {})
{
    // Short times, so that keeping alive and giving up can be seen within a test.
    return TestServer::defaultArguments() + QStringList{u"--live-ping"_s, u"1"_s, u"--live-timeout"_s, u"3"_s} + extra;
}

} // namespace

class LiveTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void refusedWithoutSession_data();
    void refusedWithoutSession();
    void otherPathsAreNotUpgraded();
    void upgradeAfterRequestsOnOneConnection();
    void helloThenPatientMessageFromAnotherProcess();
    void writesTellTheDoctor_data();
    void writesTellTheDoctor();
    void reconnectHelloIsTheNewestNumber();
    void eventOfOneServerReachesClientOfAnother();
    void liveCaps_data();
    void liveCaps();
    void silentConnectionIsClosedAnsweringOneIsKept();
    void stopClosesLiveConnections();

private:
    // Opens a live connection with m_token and waits for its hello. Gives null when none came, so
    // callers check the pointer before using it.
    std::unique_ptr<LiveClient> signedInClient(const TestServer& server);
    // The server binary's command, on the test server's fixed clock like the server.
    int simulate(const QStringList& arguments, QString* output = nullptr);
    QString firstQuestion();
    // What `member` of a `kind` event must say now: the counts as the script reports
    // them, a question's tab as the question list has it.
    QString expectedMember(const QString& kind, const QString& member);
    // Set by firstQuestion() and read by expectedMember(), so the answer has to be performed
    // before the expected tab is asked for.
    QString m_answeredTab;
    // Its checks return from perform() alone. The caller has to look at QTest::currentTestFailed()
    // before it goes on.
    void perform(const QString& action);
    qint64 bookingOfDoctor();

    TestServer m_server{withLiveOptions()};
    std::unique_ptr<TestClient> m_doctor;
    QByteArray m_token;
};

void LiveTest::initTestCase()
{
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
    m_doctor = std::make_unique<TestClient>(m_server);
    QVERIFY(m_doctor->login());
    m_token = LiveClient::tokenOf(m_doctor->loginCookie());
    // The forged token in refusedWithoutSession_data is built with the same 64 characters, so it
    // differs from a real one in value and not in length.
    QCOMPARE(m_token.size(), 64);
}

// The token comes from m_server's sign-in, so it opens a connection on m_server or on a server
// sharing its clinic. Servers with a clinic of their own, as in liveCaps, need their own sign-in.
std::unique_ptr<LiveClient> LiveTest::signedInClient(const TestServer& server)
{
    auto client = std::make_unique<LiveClient>(server.base(), m_token);
    if (!client->waitForFrames(1) || client->frames().first().value(u"kind"_s).toString() != u"hello"_s)
        return nullptr;
    return client;
}

void LiveTest::refusedWithoutSession_data()
{
    QTest::addColumn<QByteArray>("token");
    QTest::newRow("no cookie") << QByteArray();
    QTest::newRow("forged token") << QByteArray(64, 'a');
    QTest::newRow("malformed token") << QByteArray("not-a-session");
    // A marker, not a token: the test replaces it with the token of a session that it opens and
    // signs out itself.
    QTest::newRow("ended session's token") << QByteArray("ended");
}

void LiveTest::refusedWithoutSession()
{
    QFETCH(QByteArray, token);
    if (token == "ended") {
        // A separate client is signed out, so that the session behind m_doctor and m_token stays
        // usable for the other tests.
        TestClient other(m_server);
        QVERIFY(other.login());
        token = LiveClient::tokenOf(other.loginCookie());
        QVERIFY(other.post(u"doctor_logout.php"_s, {{u"did"_s, Did}}).ok());
    }
    // Refused before the upgrade: an HTTP answer, then the close.
    RawConnection raw(m_server.base());
    raw.send(upgradeRequest(token));
    const RawConnection::Answer answer = raw.receive(5000);
    QCOMPARE(answer.status, 401);
    QVERIFY(raw.waitForClose(5000));
    // The same token once more through the WebSocket client: it must end without having been
    // connected and without having received a frame.
    LiveClient client(m_server.base(), token);
    QVERIFY(client.waitForClose());
    QVERIFY(!client.everConnected());
    QVERIFY(client.frames().isEmpty());
}

void LiveTest::otherPathsAreNotUpgraded()
{
    RawConnection raw(m_server.base());
    // The token is valid, so the 404 comes from the path and not from a missing session, which
    // would give 401.
    raw.send(upgradeRequest(m_token, "/quorina/doctor_login.php"));
    QCOMPARE(raw.receive(5000).status, 404);
}

void LiveTest::upgradeAfterRequestsOnOneConnection()
{
    // A keep-alive connection that asked a script first, then upgrades.
    QTcpSocket socket;
    socket.connectToHost(QUrl(m_server.base()).host(), quint16(QUrl(m_server.base()).port()));
    QVERIFY(socket.waitForConnected(5000));
    // The body is "did=1", so Content-Length says 5. A wrong length would make the server take the
    // start of the upgrade request for the rest of this body, or leave body bytes in front of it.
    const QByteArray form = "did=" + Did.toLatin1();
    socket.write("POST /quorina/doctor_notification.php HTTP/1.1\r\nHost: x\r\n"
                 "Content-Type: application/x-www-form-urlencoded\r\nCookie: TSR_SESSION=" +
                 m_token + "\r\nContent-Length: " + QByteArray::number(form.size()) + "\r\n\r\n" + form);
    QByteArray received;
    // The answer may arrive in pieces, so they are collected until the expected member shows up.
    // qWaitFor keeps the event loop running meanwhile.
    QVERIFY(QTest::qWaitFor(
        [&] {
            received += socket.readAll();
            return received.contains("\"newmessage\"");
        },
        5000));
    // Emptied so that the check of the first bytes below looks at the answer to the upgrade and
    // not at the script's answer.
    received.clear();
    socket.write(upgradeRequest(m_token));
    QVERIFY(QTest::qWaitFor(
        [&] {
            received += socket.readAll();
            // The hello can be searched for in the raw bytes because a WebSocket server sends its
            // frames unmasked.
            return received.contains("\"kind\":\"hello\"");
        },
        5000));
    QVERIFY(received.startsWith("HTTP/1.1 101"));
}

void LiveTest::helloThenPatientMessageFromAnotherProcess()
{
    const std::unique_ptr<LiveClient> client = signedInClient(m_server);
    QVERIFY(client);
    // The default of -1 makes a missing number fail the next check, while 0 is accepted as a
    // number.
    const qint64 hello = client->frames().first().value(u"seq"_s).toInteger(-1);
    QVERIFY(hello >= 0);

    // The command is a process of its own and has ended by the time simulate() returns, so the
    // clock below starts after its write.
    QCOMPARE(simulate({u"message"_s, u"--text"_s, u"live"_s}), 0);
    QElapsedTimer sinceCommit;
    sinceCommit.start();
    // The wait allows 3 seconds although the limit is 1, so that a late event fails with its
    // measured time instead of as a bare timeout.
    QVERIFY(client->waitForFrames(2, 3000));
    QVERIFY2(sinceCommit.elapsed() < 1000, qPrintable(QString::number(sinceCommit.elapsed())));
    const QJsonObject message = client->frames().at(1);
    QCOMPARE(message.value(u"kind"_s).toString(), u"message"_s);
    QCOMPARE(message.value(u"uid"_s).toString(), Patient);
    // With a hello of 7 the message is 8 and the counts are 9. This holds as long as nothing else
    // writes for this doctor in between.
    QCOMPARE(message.value(u"seq"_s).toInteger(), hello + 1);

    // The unread count went up: the counts follow, as doctor_notification.php has them.
    QVERIFY(client->waitForFrames(3, 3000));
    const QJsonObject counts = client->frames().at(2);
    QCOMPARE(counts.value(u"kind"_s).toString(), u"counts"_s);
    QCOMPARE(counts.value(u"seq"_s).toInteger(), hello + 2);
    const TestClient::Reply reply = m_doctor->post(u"doctor_notification.php"_s, {{u"did"_s, Did}});
    QVERIFY(reply.ok());
    // The two defaults differ, so a member that is missing on both sides compares -1 with -2 and
    // fails instead of passing as equal.
    for (const QString& name : {u"newmessage"_s, u"newbooking"_s, u"queuedbooking"_s, u"newwarning"_s})
        QVERIFY2(counts.value(name).toInteger(-1) == reply.json.value(name).toInteger(-2), qPrintable(name));
}

// Adds the patient and the fixed clock to whatever the caller asks for, and returns the command's
// exit code unchecked. The printed text is passed on only when output is given.
int LiveTest::simulate(const QStringList& arguments, QString* output)
{
    return m_server.runCommand(
        QStringList{u"simulate"_s} + arguments +
            QStringList{u"--patient"_s, Patient, u"--now"_s, QString::fromLatin1(TestServer::Now)},
        output);
}

// Goes through the tabs asking for one question each, and stops at the first tab that has one. It
// notes that tab in m_answeredTab for expectedMember(), and returns an empty string if no tab has
// a question. Ids pass through QVariant so that numbers and strings both become text.
QString LiveTest::firstQuestion()
{
    for (const QJsonValue& tab : m_doctor->list(u"tab_list.php"_s, {})) {
        const QJsonArray questions =
            m_doctor->list(u"question_list.php"_s, {{u"uid"_s, {}},
                                                    {u"doctorid"_s, {}},
                                                    {u"tabid"_s, tab[u"id"_s].toVariant().toString()},
                                                    {u"page"_s, u"1"_s},
                                                    {u"amount"_s, u"1"_s}});
        if (!questions.isEmpty()) {
            m_answeredTab = tab[u"id"_s].toVariant().toString();
            return questions.first()[u"qid"_s].toVariant().toString();
        }
    }
    return {};
}

// Makes a new booking with the command and reads its id from what was printed: a line starting
// with "booking 17 " gives 17. A failed command gives 0, and so does output without such a line,
// because an empty capture converts to 0. Callers therefore check for a value above 0.
qint64 LiveTest::bookingOfDoctor()
{
    QString output;
    if (simulate({u"booking"_s}, &output) != 0)
        return 0;
    static const QRegularExpression id(u"^booking (\\d+) "_s);
    return id.match(output).captured(1).toLongLong();
}

void LiveTest::perform(const QString& action)
{
    if (action == u"simulate booking"_s || action == u"simulate warning"_s) {
        // The part after the first space is the command's own word: "simulate booking" runs
        // "booking".
        QCOMPARE(simulate({action.section(u' ', 1)}), 0);
    } else if (action == u"booking memo"_s) {
        const qint64 booking = bookingOfDoctor();
        QVERIFY(booking > 0);
        QVERIFY(m_doctor
                    ->post(u"save_booking_backup.php"_s,
                           {{u"did"_s, Did}, {u"oid"_s, QString::number(booking)}, {u"content"_s, u"memo"_s}})
                    .ok());
    } else if (action == u"answer"_s) {
        const QString question = firstQuestion();
        QVERIFY(!question.isEmpty());
        QVERIFY(m_doctor
                    ->post(u"doctor_question_answer.php"_s,
                           {{u"did"_s, Did}, {u"qid"_s, question}, {u"answer"_s, u"answered"_s}})
                    .ok());
    } else if (action == u"read messages"_s) {
        // A message has to arrive first, so that there is something unread whose reading changes
        // the count.
        QCOMPARE(simulate({u"message"_s, u"--text"_s, u"x"_s}), 0);
        // Fetching the list is itself the reading; no further request is made for it.
        m_doctor->messagesBefore(Patient, u"2026-03-10 10:00:01"_s);
    } else {
        // Catches an action name in the data table that has no branch here, which would otherwise
        // wait for an event nobody caused.
        QFAIL(qPrintable(action));
    }
}

// Has to be called after perform(), since the tab and the counts are those left by the action. The
// value is returned as text, the form in which the frame's member is compared with it.
QString LiveTest::expectedMember(const QString& kind, const QString& member)
{
    if (member.isEmpty())
        return {};
    if (kind == u"question"_s)
        return m_answeredTab;
    return m_doctor->post(u"doctor_notification.php"_s, {{u"did"_s, Did}}).json.value(member).toVariant().toString();
}

void LiveTest::writesTellTheDoctor_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("member"); // one the event carries, or empty
    QTest::newRow("simulated booking") << u"simulate booking"_s << u"booking"_s << QString();
    QTest::newRow("simulated warning") << u"simulate warning"_s << u"warning"_s << QString();
    QTest::newRow("booking memo saved") << u"booking memo"_s << u"booking"_s << QString();
    QTest::newRow("answer under a tab") << u"answer"_s << u"question"_s << u"tabid"_s;
    // The unread count as doctor_notification.php has it after the read, one less than
    // the counts the message itself brought.
    QTest::newRow("messages read") << u"read messages"_s << u"counts"_s << u"newmessage"_s;
}

void LiveTest::writesTellTheDoctor()
{
    QFETCH(QString, action);
    QFETCH(QString, kind);
    QFETCH(QString, member);
    // The connection is open and has its hello before the action runs, so the event cannot slip by
    // before anyone listens.
    const std::unique_ptr<LiveClient> client = signedInClient(m_server);
    QVERIFY(client);
    perform(action);
    if (QTest::currentTestFailed())
        return;
    const QString expected = expectedMember(kind, member);
    // Every frame after the hello counts up by one; the one looked for is among them.
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     // The search begins behind the hello, which signedInClient() has already made
                     // sure is the first frame. Rows without a member are matched by kind alone.
                     // Since an action can cause several frames, an earlier "counts" with another
                     // value is passed over until the right one comes.
                     return std::any_of(
                         client->frames().begin() + 1, client->frames().end(), [&](const QJsonObject& frame) {
                             return frame.value(u"kind"_s).toString() == kind &&
                                    (member.isEmpty() || frame.value(member).toVariant().toString() == expected);
                         });
                 },
                 3000),
             qPrintable(expected));
    // Starts from the hello's number and raises it before each comparison: after a hello of 5 the
    // frames must be 6, 7 and so on, without a gap or a repeat.
    qint64 seq = client->frames().first().value(u"seq"_s).toInteger();
    for (qsizetype i = 1; i < client->frames().size(); ++i)
        QCOMPARE(client->frames().at(i).value(u"seq"_s).toInteger(), ++seq);
}

void LiveTest::reconnectHelloIsTheNewestNumber()
{
    const std::unique_ptr<LiveClient> first = signedInClient(m_server);
    QVERIFY(first);
    QCOMPARE(simulate({u"warning"_s}), 0);
    QVERIFY(first->waitForFrames(3)); // the warning and the counts
    const std::unique_ptr<LiveClient> again = signedInClient(m_server);
    QVERIFY(again);
    // A hello repeats the newest number and does not use up one of its own. If the first client
    // saw hello 4, warning 5 and counts 6, the second client's hello says 6.
    QCOMPARE(again->frames().first().value(u"seq"_s).toInteger(), first->last().value(u"seq"_s).toInteger());
}

void LiveTest::eventOfOneServerReachesClientOfAnother()
{
    // Shares m_server's clinic, which is why m_token is accepted there and why a write through
    // m_server can be expected to reach it.
    TestServer second(m_server, withLiveOptions());
    QVERIFY2(second.start(), qPrintable(second.errorString()));
    const std::unique_ptr<LiveClient> client = signedInClient(second);
    QVERIFY(client);
    const qint64 booking = bookingOfDoctor(); // its events reach the second server too
    QVERIFY(booking > 0);
    QVERIFY(client->waitForFrames(2, 3000));
    const qint64 before = client->last().value(u"seq"_s).toInteger();
    QTest::qWait(300); // the booking's counts, if any, are in
    // The number of frames so far is also the index of the next one: with 3 seen, the frame caused
    // by the write below is at(3).
    const qsizetype seen = client->frames().size();
    QVERIFY(m_doctor
                ->post(u"save_booking_backup.php"_s,
                       {{u"did"_s, Did}, {u"oid"_s, QString::number(booking)}, {u"content"_s, u"on the first"_s}})
                .ok());
    QVERIFY(client->waitForFrames(seen + 1, 3000));
    QCOMPARE(client->frames().at(seen).value(u"kind"_s).toString(), u"booking"_s);
    // Asks for a higher number and not for exactly one more, because the booking's counts may have
    // come in after `before` was read.
    QVERIFY(client->frames().at(seen).value(u"seq"_s).toInteger() > before);
    // Stopped here and not left to the destructor, so that a bad exit is still reported within
    // this test.
    second.stop();
}

void LiveTest::liveCaps_data()
{
    QTest::addColumn<QString>("option");
    QTest::newRow("per address") << u"--max-live-connections-per-address"_s;
    QTest::newRow("in all") << u"--max-live-connections"_s;
}

void LiveTest::liveCaps()
{
    QFETCH(QString, option);
    // The cap is tested on a server of its own, so that connections of the other tests do not take
    // up places. It needs its own sign-in, as m_token belongs to m_server.
    TestServer capped(withLiveOptions({option, u"2"_s}));
    QVERIFY2(capped.start(), qPrintable(capped.errorString()));
    TestClient doctor(capped);
    QVERIFY(doctor.login());
    const QByteArray token = LiveClient::tokenOf(doctor.loginCookie());
    // Held by pointer so that it can be destroyed in the middle of the test, while the second
    // stays open to the end and keeps one of the two places taken.
    auto first = std::make_unique<LiveClient>(capped.base(), token);
    LiveClient second(capped.base(), token);
    // Waiting for both hellos makes sure that both places are taken before the third connection
    // asks for one.
    QVERIFY(first->waitForFrames(1));
    QVERIFY(second.waitForFrames(1));
    // Refused before the upgrade.
    RawConnection third(capped.base());
    third.send(upgradeRequest(token));
    QCOMPARE(third.receive(5000).status, 503);
    QVERIFY(third.waitForClose(5000));
    // Requests are counted apart: they still go through.
    QVERIFY(doctor.post(u"doctor_notification.php"_s, {{u"did"_s, Did}}).ok());
    // A connection that ends gives its place back.
    first->socket().close();
    QVERIFY(first->waitForClose());
    first.reset();
    // The server may notice the closed connection a little later, so new connections are tried
    // until one gets its hello. A refused client is destroyed at the end of its round and cannot
    // stand in the way of the next.
    QVERIFY(QTest::qWaitFor(
        [&] {
            LiveClient next(capped.base(), token);
            return next.waitForFrames(1, 2000);
        },
        5000));
}

void LiveTest::silentConnectionIsClosedAnsweringOneIsKept()
{
    const std::unique_ptr<LiveClient> answering = signedInClient(m_server);
    QVERIFY(answering);
    // Reads what comes (in the event loop, so the other client keeps answering) and
    // never answers a ping.
    QTcpSocket silent;
    // The bytes are read and dropped. Answering a ping would take a pong frame, which a plain
    // socket does not send by itself.
    connect(&silent, &QTcpSocket::readyRead, &silent, [&silent] { silent.readAll(); });
    silent.connectToHost(QUrl(m_server.base()).host(), quint16(QUrl(m_server.base()).port()));
    QVERIFY(silent.waitForConnected(5000));
    silent.write(upgradeRequest(m_token));
    QElapsedTimer timer;
    timer.start();
    // The server's timeout is 3 seconds, and the 8 allowed here leave room for a slow machine.
    QVERIFY(QTest::qWaitFor([&] { return silent.state() == QAbstractSocket::UnconnectedState; }, 8000));
    // The lower limit shows that the connection was given up after a while. One refused at the
    // handshake would close at once and fail here.
    QVERIFY2(timer.elapsed() >= 2500, qPrintable(QString::number(timer.elapsed())));
    // Lasts one more ping interval, so that the answering client has to get past another ping
    // after the silent one is gone.
    QTest::qWait(1000);
    QVERIFY(answering->isOpen()); // pinged all along, and it answered
}

void LiveTest::stopClosesLiveConnections()
{
    TestServer stopping(withLiveOptions());
    QVERIFY2(stopping.start(), qPrintable(stopping.errorString()));
    TestClient doctor(stopping);
    QVERIFY(doctor.login());
    LiveClient client(stopping.base(), LiveClient::tokenOf(doctor.loginCookie()));
    QVERIFY(client.waitForFrames(1));
    stopping.stop(); // checks the exit code
    // The checks inside stop() cannot return from this function, so their outcome is asked for
    // here.
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(stopping.exitCode(), 0);
    QVERIFY(client.waitForClose());
    // The code shows that the server said goodbye with a close frame. A connection that merely
    // broke off would not carry this code.
    QCOMPARE(client.closeCode(), int(QWebSocketProtocol::CloseCodeGoingAway));
}

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    LiveTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_live.moc"
