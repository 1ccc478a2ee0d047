// What a client can get wrong or try on purpose: no or someone else's session,
// wrong passwords, malformed and oversized input, SQL in texts, uploads that are
// not what they claim. Each gets a refusal naming the problem; the server stays up.
#include "FieldNames.h"
#include "TestMedia.h"
#include "TestServer.h"
#include "core/LoginThrottle.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QTcpSocket>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Id of the doctor m_doctor signs in as, kept as text because form values are text.
const QString Did = u"1"_s;
const QString Now = QString::fromLatin1(TestServer::Now);
// Content type for bodies that go out raw through send(), where the test and not post() writes the
// encoding.
const QByteArray Form = "application/x-www-form-urlencoded";

// Fills in the whole login form, so that a refusal comes from the user name or the password and
// not from a field left out. Tests that need a successful sign-in call TestClient::login()
// instead.
FormFields login(const QString& user, const QString& password)
{
    return {{u"user"_s, user},
            {u"password"_s, password},
            {u"version"_s, u"1.1.4"_s},
            {u"os"_s, u"IOS"_s},
            {u"channel"_s, u"360"_s}};
}

} // namespace

class RobustnessTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void noSession_data();
    void noSession();
    void foreignDoctor_data();
    void foreignDoctor();
    void wrongPassword_data();
    void wrongPassword();
    void passwordGuessingIsSlowedDown();
    void malformedInput_data();
    void malformedInput();
    void oversizedForm();
    void sqlStoredLiterally_data();
    void sqlStoredLiterally();
    void badUploads_data();
    void badUploads();
    void survivesBrokenHttp();

private:
    int messageCount();

    TestServer m_server;
    // The session shared by the tests that need a signed-in doctor. Tests about missing sessions
    // or failed logins make their own client, so this one stays signed in. It is declared after
    // m_server and therefore destroyed first, while the server it refers to still exists.
    std::unique_ptr<TestClient> m_doctor;
};

void RobustnessTest::initTestCase()
{
    // When initTestCase fails, Qt Test skips the test functions, so the tests can take a running
    // server and a signed-in m_doctor for granted.
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
    m_doctor = std::make_unique<TestClient>(m_server);
    QVERIFY(m_doctor->login());
}

// Asks for the messages since a date long before the test data, with amount -1 for no page limit,
// and takes the length of the list. A reply without `resultlist` counts as 0. Patient 2's dialog
// is the one that sqlStoredLiterally and the `toPatient` uploads write to, so a message stored
// there changes the result.
int RobustnessTest::messageCount()
{
    const FormFields fields{{u"uid"_s, u"2"_s},       {u"did"_s, Did},     {u"after"_s, u"2000-01-01 00:00:00"_s},
                            {u"direction"_s, u"1"_s}, {u"page"_s, u"1"_s}, {u"amount"_s, u"-1"_s}};
    return int(m_doctor->post(u"message_history.php"_s, fields, u"rand=0.5"_s).json[u"resultlist"_s].toArray().size());
}

// Rows are complete raw requests, with the full path, since they go through send(). An empty
// cookie means that no Cookie header is sent.
void RobustnessTest::noSession_data()
{
    QTest::addColumn<QByteArray>("verb");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("cookie");
    QTest::newRow("profile") << QByteArray("POST") << u"/quorina/doctor_info.php"_s << QByteArray("uid=&did=1")
                             << QByteArray();
    // The form names a booking but no doctor, so nothing except the session can tell who is
    // asking.
    QTest::newRow("booking by id") << QByteArray("POST") << u"/quorina/booking_detail.php"_s << QByteArray("oid=4")
                                   << QByteArray();
    // The picture is a real JPEG, so the missing session is the only reason left to refuse it.
    QTest::newRow("upload") << QByteArray("PUT") << u"/quorina/add_picture.php?uid=1&direction=1"_s << TestMedia::jpeg()
                            << QByteArray();
    // The cookie has the right name but a value the server did not hand out.
    QTest::newRow("made-up cookie") << QByteArray("POST") << u"/quorina/doctor_ranking.php"_s << QByteArray("did=1")
                                    << QByteArray("TSR_SESSION=") + QByteArray(64, 'a');
    // Pasted into a query, this value would turn the condition into one that is true for any row.
    // It has to count as one more unknown session.
    QTest::newRow("cookie that is SQL") << QByteArray("POST") << u"/quorina/doctor_ranking.php"_s << QByteArray("did=1")
                                        << QByteArray("TSR_SESSION=' OR '1'='1");
}

void RobustnessTest::noSession()
{
    QFETCH(QByteArray, verb);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, cookie);
    // A new client that has not logged in; m_doctor would bring its own session along.
    TestClient stranger(m_server);
    const QByteArray type = verb == "POST" ? Form : QByteArray();
    const TestClient::Reply reply = cookie.isEmpty() ? stranger.send(verb, path, body, type)
                                                     : stranger.send(verb, path, body, type, {{"Cookie", cookie}});
    // The default of -1 keeps a reply without a numeric `result` apart from a refusal, which is 0.
    // The other tests here read `result` the same way.
    QCOMPARE(reply.json.value(u"result"_s).toInt(-1), 0);
    // A missing cookie and a false one get the same text, which asks the user to sign in again.
    QCOMPARE(reply.msg(), u"登录已失效，请重新登录"_s);
}

void RobustnessTest::foreignDoctor_data()
{
    // Signed in as doctor 1, naming doctor 2 where the doctor's id goes.
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("query");
    // A row fills either `fields` or `query` and `upload`: foreignDoctor posts a form when
    // `upload` is empty and sends a PUT otherwise.
    QTest::addColumn<FormFields>("fields");
    QTest::addColumn<QByteArray>("upload");
    QTest::newRow("profile") << u"doctor_info.php"_s << QString() << FormFields{{u"uid"_s, {}}, {u"did"_s, u"2"_s}}
                             << QByteArray();
    QTest::newRow("reminders") << u"doctor_notification.php"_s << QString() << FormFields{{u"did"_s, u"2"_s}}
                               << QByteArray();
    QTest::newRow("message") << u"add_message_text.php"_s << QString()
                             << FormFields{{u"uid"_s, u"1"_s},
                                           {u"did"_s, u"2"_s},
                                           {u"direction"_s, u"1"_s},
                                           {u"text"_s, u"x"_s}}
                             << QByteArray();
    // In this script `uid` is the doctor, while in the dialog scripts below `uid` is the patient
    // and `did` the doctor. The check has to look at a different field for each script.
    QTest::newRow("post picture (uid is the doctor)")
        << u"add_picture.php"_s << u"uid=2&direction=1"_s << FormFields{} << TestMedia::jpeg();
    QTest::newRow("dialog picture") << u"add_message_picture.php"_s << u"uid=1&did=2&direction=1"_s << FormFields{}
                                    << TestMedia::jpeg();
    // A genuine MP3, so that the refusal is about the doctor's id and not about the format.
    QTest::newRow("recording") << u"upload_voice.php"_s << u"did=2"_s << FormFields{} << TestMedia::mp3(0.3);
}

void RobustnessTest::foreignDoctor()
{
    QFETCH(QString, script);
    QFETCH(QString, query);
    QFETCH(FormFields, fields);
    QFETCH(QByteArray, upload);
    const TestClient::Reply reply =
        upload.isEmpty() ? m_doctor->post(script, fields) : m_doctor->put(script, query, upload);
    QCOMPARE(reply.json.value(u"result"_s).toInt(-1), 0);
    // This text differs from the one in noSession: the session was recognised, but it belongs to
    // another doctor.
    QCOMPARE(reply.msg(), u"登录信息与请求的医生不符，请重新登录"_s);
}

void RobustnessTest::wrongPassword_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    // The correct password, used in the rows where the user name is at fault, so that the name
    // alone has to cause the refusal.
    const QString demo = TestClient::demoPassword();
    QTest::newRow("wrong password") << TestClient::demoUser() << u"wrong-password"_s;
    QTest::newRow("empty password") << TestClient::demoUser() << QString();
    // User names are matched with their case, and the next row shows that they are not trimmed
    // either.
    QTest::newRow("other case") << TestClient::demoUser().toUpper() << demo;
    QTest::newRow("leading blank") << u" "_s + TestClient::demoUser() << demo;
    QTest::newRow("blanks only") << u"   "_s << demo;
    QTest::newRow("SQL in both") << u"' OR '1'='1' --"_s << u"' OR '1'='1"_s;
}

void RobustnessTest::wrongPassword()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    TestClient client(m_server);
    const TestClient::Reply reply = client.post(u"doctor_login.php"_s, login(user, password));
    QCOMPARE(reply.json.value(u"result"_s).toInt(-1), 0);
    // Unknown names and wrong passwords get the same text, so the reply does not tell whether an
    // account exists.
    QCOMPARE(reply.msg(), u"账户名或密码错误"_s);
    QVERIFY(!reply.json.contains(u"uuid"_s));
    // A refused login must leave nothing to go on with: no `uuid` in the body and no session
    // cookie in the header.
    QVERIFY(reply.header("set-cookie").isEmpty());
}

// The first FreeFailures wrong guesses get the ordinary refusal; the next one is told to wait 1
// second. The name "ghost" keeps these failures away from the demo account, which the last line
// signs in to with the same client.
void RobustnessTest::passwordGuessingIsSlowedDown()
{
    TestClient client(m_server);
    // The bound comes from the server's own constant, so the test follows when the number of free
    // attempts changes.
    for (int i = 0; i < LoginThrottle::FreeFailures; ++i)
        QCOMPARE(client.post(u"doctor_login.php"_s, login(u"ghost"_s, u"guess"_s + QString::number(i))).msg(),
                 u"账户名或密码错误"_s);
    // The server's clock stands still: the first delay never runs out here.
    QCOMPARE(client.post(u"doctor_login.php"_s, login(u"ghost"_s, u"guess-again"_s)).msg(),
             u"密码错误次数过多，请 1 秒后再试"_s);
    QVERIFY(client.login()); // other accounts are not affected
}

// Bodies are raw bytes and not FormFields, because a broken escape or a field without a name has
// to reach the server exactly as written.
void RobustnessTest::malformedInput_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("msg");
    const QString ranking = u"/quorina/doctor_ranking.php"_s;
    const QString history = u"/quorina/message_history.php?rand=0.2"_s;
    // Completes a history request with valid values, so that the anchor before it is the only
    // thing wrong.
    const QByteArray historyTail = "&page=1&direction=1&amount=20";
    QTest::newRow("broken escape") << ranking << QByteArray("did=%zz") << u"表单编码错误：“%”后应为两位十六进制数"_s;
    // C3 opens a two-byte UTF-8 sequence, but 28 is "(" and not a continuation byte.
    QTest::newRow("invalid UTF-8") << ranking << QByteArray("did=%C3%28") << u"表单内容不是有效的 UTF-8 编码"_s;
    QTest::newRow("field without name") << ranking << QByteArray("=1") << u"表单编码错误：字段缺少名称"_s;
    QTest::newRow("NUL in a value") << ranking << QByteArray("did=1%00") << u"表单内容含有非法的空字符"_s;
    QTest::newRow("id as text") << ranking << QByteArray("did=abc") << u"医生编号无效"_s;
    QTest::newRow("negative id") << ranking << QByteArray("did=-1") << u"医生编号无效"_s;
    // Twenty nines do not fit in 64 bits. The overflow has to end in a refusal, not in some other
    // id.
    QTest::newRow("id too large") << ranking << QByteArray("did=99999999999999999999") << u"医生编号无效"_s;
    // Decodes to "1 OR 1=1". It begins with a valid id, so reading just the leading digits would
    // let it through.
    QTest::newRow("SQL as id") << ranking << QByteArray("did=1%20OR%201%3D1") << u"医生编号无效"_s;
    QTest::newRow("fractional amount") << u"/quorina/doctor_message.php"_s << QByteArray("did=1&amount=1.5")
                                       << u"每页条数应为整数"_s;
    // 0 lies just below the range of 1 to 200. The value -1, used in other requests for the whole
    // list, is the exception to that range.
    QTest::newRow("amount 0") << u"/quorina/doctor_message.php"_s << QByteArray("did=1&amount=0")
                              << u"每页条数应在 1 到 200 之间"_s;
    QTest::newRow("page 0") << u"/quorina/question_list.php"_s << QByteArray("uid=&doctorid=&tabid=1&page=0&amount=20")
                            << u"页码应从 1 开始"_s;
    QTest::newRow("unknown tab") << u"/quorina/question_list.php"_s
                                 << QByteArray("uid=&doctorid=&tabid=99&page=1&amount=20") << u"没有找到该问题分类"_s;
    QTest::newRow("unknown question") << u"/quorina/question_details.php"_s << QByteArray("id=999999&uid=")
                                      << u"没有找到该问题"_s;
    QTest::newRow("anchor not a time") << history << QByteArray("uid=1&did=1&before=yesterday") + historyTail
                                       << u"查询时间的格式应为 yyyy-MM-dd hh:mm:ss"_s;
    // Written out in full because historyTail already holds direction=1. The "+" stands for a
    // blank and %3A for a colon, so the anchor itself is valid.
    QTest::newRow("direction 2") << history
                                 << QByteArray(
                                        "uid=1&did=1&before=2026-03-10+10%3A00%3A00&page=1&direction=2&amount=20")
                                 << u"只能以医生的身份发送"_s;
    QTest::newRow("status 7") << u"/quorina/doctor_booking_search.php"_s
                              << QByteArray("did=1&status=7&page=1&amount=-1")
                              << u"预约状态只能是全部、未处理或已执行"_s;
    // "+++" decodes to three blanks: not an empty value, but still a message without text.
    QTest::newRow("blank text") << u"/quorina/add_message_text.php"_s << QByteArray("uid=1&did=1&direction=1&text=+++")
                                << u"不能发送空文本"_s;
    QTest::newRow("blank answer") << u"/quorina/doctor_question_answer.php"_s << QByteArray("did=1&qid=1&answer=%0A")
                                  << u"回复内容不能为空"_s;
    // 101 characters, one more than allowed. The row below does the same with 5001 against 5000.
    QTest::newRow("title too long") << u"/quorina/add_database.php"_s
                                    << QByteArray("did=1&content=x&title=") + QByteArray(101, 'a')
                                    << u"标题过长，最多 100 个字"_s;
    QTest::newRow("message too long") << u"/quorina/add_message_text.php"_s
                                      << QByteArray("uid=1&did=1&direction=1&text=") + QByteArray(5001, 'a')
                                      << u"消息过长，最多 5000 个字"_s;
}

void RobustnessTest::malformedInput()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(QString, msg);
    const TestClient::Reply reply = m_doctor->send("POST", path, body, body.isEmpty() ? QByteArray() : Form);
    QCOMPARE(reply.json.value(u"result"_s).toInt(-1), 0);
    QCOMPARE(reply.msg(), msg);
    // The text already equals the row's `msg`, so this is a check on the expected texts in the
    // table: none of them may mention what FieldNames::in looks for.
    QVERIFY2(FieldNames::in(reply.msg()).isEmpty(), qPrintable(reply.msg()));
}

void RobustnessTest::oversizedForm()
{
    // 1536 * 1024 is 1572864, plus 11 bytes for "did=1&text=", well above the limit of 1048576.
    // The form also lacks `uid` and `direction`, yet the reply is about the size, so the size is
    // judged first.
    const QByteArray body = "did=1&text=" + QByteArray(1536 * 1024, 'a');
    const TestClient::Reply reply = m_doctor->send("POST", u"/quorina/add_message_text.php"_s, body, Form);
    QCOMPARE(reply.status, 413);
    QCOMPARE(reply.msg(), u"请求内容过大（最多 1048576 字节）"_s);
}

// Texts that would end a string, open a comment or start a second statement if they were pasted
// into SQL. The last row holds markup, which must come back unescaped.
void RobustnessTest::sqlStoredLiterally_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("drop table") << u"'); DROP TABLE messages; --"_s;
    QTest::newRow("always true") << u"1' OR '1'='1"_s;
    QTest::newRow("double quotes") << u"\" OR \"\"=\""_s;
    QTest::newRow("comment and wildcard") << u"%' AND 1=1 /*"_s;
    QTest::newRow("stacked delete") << u"Robert'); DELETE FROM doctors;--"_s;
    QTest::newRow("markup") << u"<script>alert('x')</script>"_s;
}

// Sends the text as a message and as an article's title and content, then reads them back. Reading
// the profile at the end shows that the doctors' data survived.
void RobustnessTest::sqlStoredLiterally()
{
    QFETCH(QString, text);
    // Each row adds a message to the same dialog, so the total grows from row to row and only the
    // difference can be checked.
    const int before = messageCount();
    QVERIFY(m_doctor
                ->post(u"add_message_text.php"_s,
                       {{u"uid"_s, u"2"_s}, {u"did"_s, Did}, {u"direction"_s, u"1"_s}, {u"text"_s, text}})
                .ok());
    QCOMPARE(messageCount(), before + 1);
    // `before` leaves out the anchor itself and the server's clock stands at 10:00:00, so the
    // anchor is one second later. With amount 1, the page holds just the message sent above.
    const FormFields newest{{u"uid"_s, u"2"_s},  {u"did"_s, Did},          {u"before"_s, u"2026-03-10 10:00:01"_s},
                            {u"page"_s, u"1"_s}, {u"direction"_s, u"1"_s}, {u"amount"_s, u"1"_s}};
    QCOMPARE(m_doctor->post(u"message_history.php"_s, newest, u"rand=0.9"_s)
                 .json[u"resultlist"_s][0][u"content"_s]
                 .toString(),
             text);

    const TestClient::Reply added = m_doctor->post(u"add_article.php"_s, {{u"did"_s, Did},
                                                                          {u"type"_s, u"1"_s},
                                                                          {u"title"_s, text},
                                                                          {u"content"_s, text},
                                                                          {u"link"_s, {}},
                                                                          {u"thumb"_s, u"0"_s},
                                                                          {u"abstract"_s, {}},
                                                                          {u"keyword"_s, {}}});
    QVERIFY(added.ok());
    const QJsonObject post = m_doctor
                                 ->post(u"doctor_article_details.php"_s,
                                        {{u"aid"_s, QString::number(added.json[u"id"_s].toInteger())}, {u"did"_s, Did}})
                                 .json;
    QCOMPARE(post[u"title"_s].toString(), text.trimmed());
    QCOMPARE(post[u"content"_s].toString(), text);
    // The tables are all still there.
    QCOMPARE(m_doctor->post(u"doctor_info.php"_s, {{u"uid"_s, {}}, {u"did"_s, Did}}).json[u"name"_s].toString(),
             u"林思远"_s);
}

void RobustnessTest::badUploads_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("msg");
    // Patient 2, whose dialog messageCount() counts, so a refused upload that was stored after all
    // would be noticed.
    const QString toPatient = u"uid=2&did=1&direction=1"_s;
    QByteArray bigJpeg = TestMedia::jpeg();
    // The zeros alone make up the 8388608 bytes allowed, so the JPEG in front of them pushes the
    // body over the limit.
    bigJpeg.append(QByteArray(8 * 1024 * 1024, '\0'));
    QByteArray bigMp3 = TestMedia::mp3(0.3);
    // Pads the recording to exactly 2097152 bytes, which is 2 * 1024 * 1024. The size has to be
    // below that, so this is the smallest one refused.
    bigMp3.append(QByteArray(2097152 - bigMp3.size(), '\0'));
    QTest::newRow("PNG as picture") << u"add_picture.php"_s << u"uid=1&direction=1"_s << TestMedia::png()
                                    << u"图片格式错误，只接受 JPEG 图片"_s;
    // The first bytes are those of a JPEG and the rest is text: 4 + 11 = 15 bytes. It gets past
    // the format check that stops the PNG and fails at decoding, hence the different message.
    QTest::newRow("JPEG magic, no picture")
        << u"add_picture.php"_s << u"uid=1&direction=1"_s << QByteArray("\xFF\xD8\xFF\xE0 not really", 15)
        << u"图片无法解码，只接受 JPEG 图片"_s;
    QTest::newRow("empty picture") << u"add_message_picture.php"_s << toPatient << QByteArray()
                                   << u"没有收到图片数据"_s;
    QTest::newRow("picture over 8 MiB") << u"add_message_picture.php"_s << toPatient << bigJpeg
                                        << u"请求内容过大（最多 8388608 字节）"_s;
    QTest::newRow("text as recording") << u"upload_voice.php"_s << u"did=1"_s << QByteArray("just some text")
                                       << u"录音格式错误，只接受 MP3 录音"_s;
    // A valid file of the wrong kind: the recording script has to look at the content and not just
    // accept any media.
    QTest::newRow("picture as recording")
        << u"add_message_voice.php"_s << toPatient << TestMedia::jpeg() << u"录音格式错误，只接受 MP3 录音"_s;
    QTest::newRow("recording of 2 MiB") << u"add_message_voice.php"_s << toPatient << bigMp3
                                        << u"语音文件过大，不能上传（须小于 2 MB）"_s;
    QTest::newRow("direction 0") << u"add_picture.php"_s << u"uid=1&direction=0"_s << TestMedia::jpeg()
                                 << u"只能以医生的身份发送"_s;
    // The dialog's `uid` is text (empty while no patient is chosen); no patient has this one.
    QTest::newRow("patient id as text") << u"add_message_voice.php"_s << u"uid=x&did=1&direction=1"_s
                                        << TestMedia::mp3(0.3) << u"没有找到该患者"_s;
}

void RobustnessTest::badUploads()
{
    QFETCH(QString, script);
    QFETCH(QString, query);
    QFETCH(QByteArray, body);
    QFETCH(QString, msg);
    const int before = messageCount();
    const TestClient::Reply reply = m_doctor->put(script, query, body);
    QCOMPARE(reply.json.value(u"result"_s).toInt(-1), 0);
    QCOMPARE(reply.msg(), msg);
    QVERIFY2(FieldNames::in(reply.msg()).isEmpty(), qPrintable(reply.msg()));
    // A refusal must also leave no trace: the dialog is as long as before.
    QCOMPARE(messageCount(), before);
}

// Writes raw bytes to the port, since an HTTP client would not send such requests, and then checks
// that normal requests are still answered.
void RobustnessTest::survivesBrokenHttp()
{
    const QUrl base(m_server.base());
    // In order: no HTTP request line at all; a form that announces 500 bytes but delivers 8; 70000
    // bytes without a line end; and a path that climbs out of the served folder.
    const QList<QByteArray> garbage = {
        "GARBAGE\r\n\r\n",
        "POST /quorina/doctor_login.php HTTP/1.1\r\nHost: x\r\nContent-Length: 500\r\n\r\nuser=doc",
        QByteArray(70000, 'A'),
        "GET /quorina/../../etc/passwd HTTP/1.1\r\nHost: x\r\n\r\n",
    };
    for (const QByteArray& bytes : garbage) {
        QTcpSocket socket;
        socket.connectToHost(base.host(), quint16(base.port()));
        // From the second round on, this also shows that the server still accepts connections
        // after the previous garbage.
        QVERIFY(socket.waitForConnected(3000));
        socket.write(bytes);
        socket.waitForBytesWritten(3000);
        // The result is ignored, because the server may answer, hang up or go on waiting for the
        // missing bytes.
        socket.waitForReadyRead(100);
        // Drops the connection at once, which leaves the server with a half-finished request to
        // clean up.
        socket.abort();
    }
    // Leaves time for a crash that does not happen right away to show before isRunning() is asked.
    QTest::qWait(200);
    QVERIFY(m_server.isRunning());
    // %2F is an encoded slash, so the name decodes to ../../tessara.db. It must not lead out of
    // the media folder.
    const TestClient::Reply media = m_doctor->get(u"/quorina/media/..%2F..%2Ftessara.db"_s);
    QCOMPARE(media.status, 404);
    const TestClient::Reply reply = m_doctor->post(u"loadopenning_doctor.php"_s, {}, u"rand=0.1"_s);
    QVERIFY(reply.ok());
}

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    RobustnessTest test;
    // qExec returns a non-zero value when a test fails, and that becomes the exit code of the
    // program.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_robustness.moc"
