// Serving on several threads: answers keep the order of the requests on their
// connection, a client that hangs up mid-request costs nobody else anything, and
// the options that choose threads and store are checked before anything starts.
#include "ServerBuildSettings.h"
#include "TestServer.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace {

QByteArray signInRequest()
{
    const QByteArray body = "user=" + QByteArray(ServerBuildSettings::DemoUser).toPercentEncoding() +
                            "&password=" + QByteArray(ServerBuildSettings::DemoPassword).toPercentEncoding() +
                            "&version=1.1.4&os=Android&channel=test";
    return "POST /quorina/doctor_login.php HTTP/1.1\r\nHost: t\r\nContent-Type: application/x-www-form-urlencoded\r\n"
           "Content-Length: " +
           QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

QByteArray getRequest(const QByteArray& path)
{
    return "GET " + path + " HTTP/1.1\r\nHost: t\r\n\r\n";
}

// The bodies of `count` answers read from the socket, in the order they came.
QList<QByteArray> readAnswers(QTcpSocket& socket, int count)
{
    QByteArray buffer;
    QList<QByteArray> bodies;
    QElapsedTimer timer;
    timer.start();
    while (bodies.size() < count && timer.elapsed() < 15000) {
        const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
        if (headEnd >= 0) {
            const QByteArray head = buffer.left(headEnd).toLower();
            const qsizetype at = head.indexOf("content-length:");
            const qsizetype length = head.mid(at + 15, head.indexOf('\r', at) - at - 15).trimmed().toLongLong();
            if (buffer.size() >= headEnd + 4 + length) {
                bodies.append(buffer.mid(headEnd + 4, length));
                buffer.remove(0, headEnd + 4 + length);
                continue;
            }
        }
        if (socket.waitForReadyRead(500))
            buffer += socket.readAll();
    }
    return bodies;
}

} // namespace

class ServingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void pipelinedAnswersKeepTheirOrder();
    void hangingUpMidRequestHarmsNobody();
    void refusedOptions_data();
    void refusedOptions();
    void portInUseRefused();

private:
    void connect(QTcpSocket& socket) const;

    TestServer m_server{{u"--seed"_s, u"--workers"_s, u"4"_s, u"--now"_s, QString::fromLatin1(TestServer::Now)}};
};

void ServingTest::initTestCase()
{
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
}

void ServingTest::connect(QTcpSocket& socket) const
{
    const QUrl base(m_server.base());
    socket.connectToHost(base.host(), quint16(base.port()));
    QVERIFY(socket.waitForConnected(3000));
}

void ServingTest::pipelinedAnswersKeepTheirOrder()
{
    QTcpSocket socket;
    connect(socket);
    // The sign-in hashes a password; the pages behind it are ready long before it.
    socket.write(signInRequest() + getRequest("/quorina/html/agreement.php") +
                 getRequest("/quorina/no_such_script.php") + getRequest("/quorina/html/contact.php"));
    const QList<QByteArray> answers = readAnswers(socket, 4);
    QCOMPARE(answers.size(), 4);
    QVERIFY2(answers[0].contains("\"uuid\""), answers[0].constData());
    QVERIFY(QString::fromUtf8(answers[1]).contains(u"用户服务协议"_s));
    QVERIFY2(QString::fromUtf8(answers[2]).contains(u"没有这个接口"_s), answers[2].constData());
    QVERIFY(QString::fromUtf8(answers[3]).contains(u"联系我们"_s));
}

void ServingTest::hangingUpMidRequestHarmsNobody()
{
    for (int i = 0; i < 8; ++i) {
        QTcpSocket socket;
        connect(socket);
        socket.write(signInRequest());
        QVERIFY(socket.waitForBytesWritten(3000));
        socket.abort(); // gone before the answer is ready
    }
    // Later connections (which may reuse the sockets' memory) get their own answers.
    for (int i = 0; i < 8; ++i) {
        QTcpSocket socket;
        connect(socket);
        socket.write(getRequest("/quorina/no_such_script.php?n=" + QByteArray::number(i)));
        const QList<QByteArray> answers = readAnswers(socket, 1);
        QCOMPARE(answers.size(), 1);
        QVERIFY2(QString::fromUtf8(answers[0]).contains(u"没有这个接口"_s), answers[0].constData());
    }
    QTest::qWait(500); // the abandoned sign-ins finish meanwhile
    QVERIFY(m_server.isRunning());
    TestClient client(m_server);
    QVERIFY(client.login());
}

void ServingTest::refusedOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("no workers") << QStringList{u"--workers"_s, u"0"_s} << u"--workers must be a number from 1 to 64"_s;
    QTest::newRow("too many workers") << QStringList{u"--workers"_s, u"65"_s}
                                      << u"--workers must be a number from 1 to 64"_s;
    QTest::newRow("workers not a number")
        << QStringList{u"--workers"_s, u"four"_s} << u"--workers must be a number from 1 to 64"_s;
    QTest::newRow("password in the address")
        << QStringList{u"--database"_s, u"postgresql://clinic:hunter22@127.0.0.1/clinic"_s} << u"PGPASSWORD"_s;
    QTest::newRow("other database") << QStringList{u"--database"_s, u"sqlite:///tmp/x.db"_s}
                                    << u"--database must be a postgresql://"_s;
}

void ServingTest::refusedOptions()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QProcess server;
    server.start(QString::fromUtf8(TSR_SERVER_BINARY), arguments + QStringList{u"--port"_s, u"0"_s});
    QVERIFY(server.waitForFinished(10000));
    QCOMPARE(server.exitCode(), 2);
    const QString error = QString::fromUtf8(server.readAllStandardError());
    QVERIFY2(error.contains(message), qPrintable(error));
    QVERIFY(!error.contains(u"hunter22"_s));
}

void ServingTest::portInUseRefused()
{
    // The threads' shared listening sockets must not share the port with another server.
    QTemporaryDir dir;
    QProcess second;
    second.start(QString::fromUtf8(TSR_SERVER_BINARY),
                 {u"--port"_s, QString::number(QUrl(m_server.base()).port()), u"--data-dir"_s, dir.path()});
    QVERIFY(second.waitForFinished(20000));
    QCOMPARE(second.exitCode(), 1);
    QVERIFY(QString::fromUtf8(second.readAllStandardError()).contains(u"cannot listen"_s));
}

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    ServingTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_serving.moc"
