// Two server processes of one clinic, as behind a load balancer: one data directory
// and one store (the SQLite file, or one PostgreSQL database in the *_postgresql run).
#include "TestMedia.h"
#include "TestServer.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QSet>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString Did = u"1"_s;
const QString Patient = u"2"_s;

// Cuts the base off by its length alone, without comparing it, so the URL must come from the
// server passed in.
QString pathOf(const QString& url, const TestServer& server)
{
    return url.mid(server.base().size());
}

} // namespace

class InstancesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void sessionOfOneServesTheOther();
    void ticketOfOneOpensOnTheOther();
    void mediaOfOneServedByTheOther();
    void writesThroughBothAreAllKept();

private:
    QSet<QString> messageTexts(TestClient& client);
    TestClient::Reply sendText(TestClient& client, const QString& text);

    TestServer m_first{{u"--seed"_s, u"--now"_s, QString::fromLatin1(TestServer::Now)}};
    // Is built from m_first and so must stay declared below it: members are constructed in
    // declaration order and destroyed in reverse.
    TestServer m_second{m_first, {u"--seed"_s, u"--now"_s, QString::fromLatin1(TestServer::Now)}};
    // The clients are made in initTestCase, once both servers have started, and are destroyed
    // before the servers.
    std::unique_ptr<TestClient> m_onFirst;
    std::unique_ptr<TestClient> m_onSecond;
};

void InstancesTest::initTestCase()
{
    QVERIFY2(m_first.start(), qPrintable(m_first.errorString()));
    // Started on a clinic that is there already: its --seed must not seed twice.
    QVERIFY2(m_second.start(), qPrintable(m_second.errorString()));
    m_onFirst = std::make_unique<TestClient>(m_first);
    QVERIFY(m_onFirst->login());
    m_onSecond = std::make_unique<TestClient>(m_second);
    // The session is taken over instead of signing in again, so whatever m_onSecond does below
    // rests on a session that m_first opened.
    m_onSecond->useSessionOf(*m_onFirst);
}

// Returns a set, so equal texts collapse into one; callers ask whether a text is there, not how
// often. The time is an upper bound, so a message stamped later would be missing from the result.
QSet<QString> InstancesTest::messageTexts(TestClient& client)
{
    const QJsonArray rows = client.messagesBefore(Patient, u"2026-03-10 10:00:01"_s);
    QSet<QString> texts;
    for (const QJsonValue& row : rows)
        texts.insert(row[u"content"_s].toString());
    return texts;
}

// Hands the reply back unchecked, so that the caller decides whether a refusal fails the test or
// is just not counted.
TestClient::Reply InstancesTest::sendText(TestClient& client, const QString& text)
{
    return client.post(u"add_message_text.php"_s,
                       {{u"uid"_s, Patient}, {u"did"_s, Did}, {u"direction"_s, u"1"_s}, {u"text"_s, text}});
}

void InstancesTest::sessionOfOneServesTheOther()
{
    const TestClient::Reply info = m_onSecond->post(u"doctor_info.php"_s, {{u"uid"_s, {}}, {u"did"_s, Did}});
    QVERIFY2(info.ok(), qPrintable(info.msg()));
    QCOMPARE(info.json[u"uuid"_s].toString(), Did);

    const TestClient::Reply sent = sendText(*m_onSecond, u"经第二台服务器发送"_s);
    QVERIFY2(sent.ok(), qPrintable(sent.msg()));
    QVERIFY(messageTexts(*m_onFirst).contains(u"经第二台服务器发送"_s));

    // A stranger's cookie is refused on both.
    TestClient stranger(m_second);
    QCOMPARE(stranger.post(u"doctor_info.php"_s, {{u"uid"_s, {}}, {u"did"_s, Did}}).msg(), u"登录已失效，请重新登录"_s);
}

void InstancesTest::ticketOfOneOpensOnTheOther()
{
    // Each server makes its ticket key on first use; the first one stored is everyone's.
    const TestClient::Reply fromSecond = m_onSecond->post(u"doctor_notification.php"_s, {{u"did"_s, Did}});
    const TestClient::Reply fromFirst = m_onFirst->post(u"doctor_notification.php"_s, {{u"did"_s, Did}});
    QVERIFY2(fromFirst.ok() && fromSecond.ok(), qPrintable(fromFirst.msg() + fromSecond.msg()));
    // The two servers have different base addresses, so the URLs can be compared only by what
    // follows the base.
    const QString ticketPage = pathOf(fromFirst.json[u"warningurl"_s].toString(), m_first);
    QCOMPARE(pathOf(fromSecond.json[u"warningurl"_s].toString(), m_second), ticketPage);
    const TestClient::Reply shown = TestClient(m_second).get(ticketPage); // a web view without the cookie
    QCOMPARE(shown.status, 200);
    QVERIFY(QString::fromUtf8(shown.body).contains(u"mmHg"_s));
}

void InstancesTest::mediaOfOneServedByTheOther()
{
    const QByteArray voice = TestMedia::mp3(0.3);
    const TestClient::Reply upload = m_onSecond->put(u"upload_voice.php"_s, u"did=1"_s, voice);
    QVERIFY2(upload.ok(), qPrintable(upload.msg()));
    // The URL was made by the second server and is cut with that one's base; the remaining path is
    // then asked of the first.
    const TestClient::Reply served = m_onFirst->get(pathOf(upload.json[u"url"_s].toString(), m_second));
    QCOMPARE(served.status, 200);
    QCOMPARE(served.body, voice);
}

void InstancesTest::writesThroughBothAreAllKept()
{
    QStringList acknowledged;
    for (int i = 0; i < 40; ++i) {
        const QString text = u"交替写入 %1"_s.arg(i);
        // Even numbers go through the first server and odd ones through the second, 20 each: 0 to
        // the first, 1 to the second, 2 to the first again.
        if (sendText(i % 2 ? *m_onSecond : *m_onFirst, text).ok())
            acknowledged.append(text);
    }
    QCOMPARE(acknowledged.size(), 40);
    // Both servers must return all 40 texts, which includes the 20 that were written through the
    // other one. A missing text is named in the failure.
    for (TestClient* reader : {m_onFirst.get(), m_onSecond.get()}) {
        const QSet<QString> stored = messageTexts(*reader);
        for (const QString& text : acknowledged)
            QVERIFY2(stored.contains(text), qPrintable(text));
    }
}

int main(int argc, char* argv[])
{
    // Declared before the test object, so the application outlives the server and client members.
    QGuiApplication app(argc, argv);
    InstancesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_instances.moc"
