// The protocol contract: every script answers its request fields with the reply
// members the app reads, and --strict refuses each way a request can drift from it.
#include "TestMedia.h"
#include "TestServer.h"
#include "scripts/ScriptTable.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Sends requests to two test servers and compares the status, headers, message and members of
// their replies. initTestCase() starts both servers and signs a client in on each; the other slots
// use these two sessions, so whatever one request changes on a server is there for the requests
// after it. The _data slots hold the requests and expected answers as tables, and the slot of the
// same name runs once for each row. scriptCases() feeds two tests: one sends its requests, the
// other compares its script names with ScriptTable. m_client meets the strict rules, while
// m_lenientClient shows what still holds without them.
const QString Did = u"1"_s; // the seeded demo doctor

// Reply members that carry addresses: all must be absolute on this server.
const QStringList AddressMembers = {u"photo"_s,        u"url"_s,        u"picture"_s,   u"thumb"_s,
                                    u"sharelink"_s,    u"qrcode"_s,     u"apk"_s,       u"ipa"_s,
                                    u"agreementurl"_s, u"contacturl"_s, u"warningurl"_s};

} // namespace

// Qt Test runs the private slots in the order they are declared, with initTestCase() first. A slot
// named like another plus "_data" is not a test itself but fills the table for that other one. If
// initTestCase() fails, the tests are not run, so they may use the client pointers without a null
// check.
class ContractTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void script_data();
    void script();
    void everyScriptIsCovered();
    void dialogPatient_data();
    void dialogPatient();
    void strictDrift_data();
    void strictDrift();
    void lenientServer_data();
    void lenientServer();
    void unknownPath();
    void publicAddress();
    void journalOnlyWhenAsked();

private:
    // A row of script(): a request and the reply members it must carry.
    struct ScriptCase {
        // Given as a string literal, so the pointer outlives both the list and the function that
        // built it.
        const char* name;
        // File name without the "/quorina/" prefix, spelled as in ScriptTable, because
        // everyScriptIsCovered() compares the two texts.
        QString script;
        QString query;
        // Sent as the body of a POST. Not used when `upload` holds bytes.
        FormFields fields;
        QByteArray upload; // non-empty: a raw PUT
        // Top-level members that must be present. Their values are not compared, so an empty text
        // passes.
        QStringList members;
        // When named, this array must hold at least one row. When left empty, `rowMembers` has no
        // effect.
        QString list; // member holding rows, if any
        QStringList rowMembers;
    };
    // Builds the table anew at each call and puts m_server's address into one of the rows, so the
    // server has to be started before it is called.
    [[nodiscard]] QList<ScriptCase> scriptCases() const;
    void checkAddresses(const QJsonObject& object);

    // Declared ahead of its client: members are destroyed in reverse order, so the client goes
    // first and its server after it. The lenient pair below follows the same order.
    TestServer m_server;
    // Empty until initTestCase() has started the server the client talks to.
    std::unique_ptr<TestClient> m_client;
    // Without --strict and --journal, and behind a public address of its own.
    TestServer m_lenient{{u"--seed"_s, u"--now"_s, QString::fromLatin1(TestServer::Now), u"--public-url"_s,
                          u"https://clinic.example:8443/"_s}};
    std::unique_ptr<TestClient> m_lenientClient;
};

// Starts a server before making its client, for both pairs. Each check returns at the first
// failure, so no login is tried on a server that did not start.
void ContractTest::initTestCase()
{
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
    m_client = std::make_unique<TestClient>(m_server);
    QVERIFY(m_client->login());
    // The raw query strings further down write the doctor as a plain "did=1". This check ties that
    // number to the account that signed in.
    QCOMPARE(m_client->doctorId(), Did);
    QVERIFY2(m_lenient.start(), qPrintable(m_lenient.errorString()));
    m_lenientClient = std::make_unique<TestClient>(m_lenient);
    QVERIFY(m_lenientClient->login());
}

// Walks a reply downwards through its arrays and checks the address members of the object itself
// and of each row. A row that is no object turns into an empty one and adds nothing. Objects held
// directly by a member are not entered.
void ContractTest::checkAddresses(const QJsonObject& object)
{
    for (auto it = object.begin(); it != object.end(); ++it) {
        // The array test comes first, so a member holding rows is searched whatever its name is;
        // only the other members are judged by name.
        if (it->isArray()) {
            for (const QJsonValue& row : it->toArray())
                checkAddresses(row.toObject());
        } else if (AddressMembers.contains(it.key()) && !it->toString().isEmpty()) {
            // The slash belongs to the prefix: with the server on port 8080, an address on port
            // 80801 would match the base alone but not the base plus slash. A relative address
            // such as "/quorina/x" fails too. Empty addresses were let through above, as not
            // everything has a picture.
            QVERIFY2(it->toString().startsWith(m_server.base() + u'/'),
                     qPrintable(it.key() + u" = "_s + it->toString()));
        }
    }
}

// Row order matters, since script() sends the rows to one server in one session: sign-out stands
// directly before the logins, and slot 5 is read before it is changed. The deleting rows name slot
// 13 and post 9, which no other row asks for.
QList<ContractTest::ScriptCase> ContractTest::scriptCases() const
{
    QList<ScriptCase> cases;
    // A query key the strict server insists on for the history script: strictDrift_data() has the
    // refusal when it is missing. A fixed number keeps the runs alike.
    const QString rand = u"rand=0.5318"_s;
    // The login form without `source`. One row sends it as it is and the next appends that field,
    // so both forms have to pass the strict server.
    const FormFields login{{u"user"_s, TestClient::demoUser()},
                           {u"password"_s, TestClient::demoPassword()},
                           {u"version"_s, u"1.1.4"_s},
                           {u"os"_s, u"Android"_s},
                           {u"channel"_s, u"myapp"_s}};
    // One list for both notification rows: the reply must carry the same members whether or not
    // `source` is sent.
    const QStringList notification{u"newmessage"_s, u"newbooking"_s, u"queuedbooking"_s, u"newwarning"_s,
                                   u"warningurl"_s};
    // Shared by the two history rows, so messages read backwards and forwards must have the same
    // shape.
    const QStringList message{u"from"_s, u"id"_s, u"name"_s, u"photo"_s, u"type"_s, u"content"_s, u"datetime"_s};
    // The fields of a new video (type 3). The sound row further down (type 2) sends no `thumb`, so
    // the set of accepted fields differs with the type.
    const FormFields videoPost{{u"did"_s, Did},
                               {u"type"_s, u"3"_s},
                               {u"title"_s, u"新视频"_s},
                               {u"content"_s, {}},
                               {u"link"_s, u"https://video.example.org/v.mp4"_s},
                               {u"thumb"_s, u"0"_s},
                               {u"abstract"_s, {}},
                               {u"keyword"_s, {}}};

    // Adds a case with an empty upload, which is what makes script() send it as a POST. The last
    // two parameters can be left out for replies without rows.
    auto row = [&cases](const char* name, const QString& script, const QString& query, const FormFields& fields,
                        const QStringList& members, const QString& list = {}, const QStringList& rowMembers = {}) {
        cases.append({name, script, query, fields, QByteArray(), members, list, rowMembers});
    };
    // Adds a case sent as a raw PUT. The body has to be non-empty, because script() picks the verb
    // by that; the parameters travel in the query, as the body is the file itself.
    auto upload = [&cases](const char* name, const QString& script, const QString& query, const QByteArray& body,
                           const QStringList& members) {
        cases.append({name, script, query, FormFields{}, body, members, QString(), QStringList{}});
    };

    row("opening", u"loadopenning_doctor.php"_s, rand, {},
        {u"isload"_s, u"server_notification"_s, u"agreementurl"_s, u"contacturl"_s, u"androidsource"_s, u"iossource"_s,
         u"version_android"_s, u"version_ios"_s, u"apk"_s, u"ipa"_s});
    // Signed in again by the next row.
    row("sign-out", u"doctor_logout.php"_s, {}, {{u"did"_s, Did}}, {});
    row("login without source", u"doctor_login.php"_s, {}, login, {u"uuid"_s});
    row("login with source", u"doctor_login.php"_s, {}, login + FormFields{{u"source"_s, u"tsr-android"_s}},
        {u"uuid"_s});
    // `uid` is sent although it is empty. For the strict server a field without a value is
    // present, while leaving it out is refused as "missing field 'uid'".
    row("profile", u"doctor_info.php"_s, {}, {{u"uid"_s, {}}, {u"did"_s, Did}},
        {u"photo"_s, u"name"_s, u"title"_s, u"hospital"_s, u"department"_s, u"focuscount"_s, u"readcount_blog"_s,
         u"readcount_voice"_s, u"readcount_video"_s});
    row("badges (footer)", u"doctor_notification.php"_s, {}, {{u"did"_s, Did}}, notification);
    row("reminders (home)", u"doctor_notification.php"_s, {}, {{u"did"_s, Did}, {u"source"_s, u"tsr-android"_s}},
        notification);
    row("ranking", u"doctor_ranking.php"_s, {}, {{u"did"_s, Did}}, {u"strscore"_s, u"rank"_s});
    // No top-level members are asked for here, only the rows. As the list must not be empty, the
    // seed has to hold at least one booking with status 1 for this doctor.
    row("untreated bookings", u"doctor_booking_search.php"_s, {},
        {{u"did"_s, Did}, {u"status"_s, u"1"_s}, {u"page"_s, u"1"_s}, {u"amount"_s, u"-1"_s}}, {}, u"resultlist"_s,
        {u"oid"_s, u"datetime"_s, u"endtime"_s, u"price"_s, u"username"_s});
    row("schedule", u"doctor_schedule_list.php"_s, {}, {{u"did"_s, Did}, {u"amount"_s, u"-1"_s}}, {}, u"resultlist"_s,
        {u"bid"_s, u"sid"_s, u"schedule"_s, u"price"_s, u"name"_s, u"status"_s, u"date"_s});
    // Bookings are named by fixed numbers, here 4 and for the memo rows 5, so these rows depend on
    // the seed handing out the same numbers.
    row("booking detail", u"booking_detail.php"_s, {}, {{u"oid"_s, u"4"_s}},
        {u"did"_s, u"uid"_s, u"statuscode"_s, u"datetime"_s, u"duration"_s, u"price"_s, u"remark"_s, u"username"_s});
    row("symptoms", u"booking_description.php"_s, {}, {{u"oid"_s, u"4"_s}}, {u"content"_s}, u"picturelist"_s,
        {u"url"_s, u"pid"_s});
    row("memo", u"doctor_booking_backup.php"_s, {}, {{u"did"_s, Did}, {u"oid"_s, u"5"_s}}, {u"content"_s});
    row("save memo", u"save_booking_backup.php"_s, {}, {{u"did"_s, Did}, {u"oid"_s, u"5"_s}, {u"content"_s, {}}}, {});
    row("add slot", u"add_booking_schedule.php"_s, {},
        {{u"did"_s, Did},
         {u"date"_s, u"2026-03-12"_s},
         {u"begintime"_s, u"08:00"_s},
         {u"duration"_s, u"30"_s},
         {u"price"_s, u"50"_s},
         {u"remark"_s, {}}},
        {});
    // Has to come before the row that changes the same slot, so that it reads the slot as seeded.
    row("slot detail", u"doctor_schedule_detail.php"_s, {}, {{u"sid"_s, u"5"_s}},
        {u"date"_s, u"begintime"_s, u"duration"_s, u"price"_s, u"remark"_s, u"bid"_s});
    row("change slot", u"modify_booking_schedule.php"_s, {},
        {{u"did"_s, Did},
         {u"sid"_s, u"5"_s},
         {u"date"_s, u"2026-03-10"_s},
         {u"begintime"_s, u"10:30"_s},
         {u"duration"_s, u"20"_s},
         {u"price"_s, u"60"_s},
         {u"remark"_s, u"改期"_s}},
        {});
    row("delete slot", u"delete_booking_schedule.php"_s, {}, {{u"sid"_s, u"13"_s}, {u"did"_s, Did}}, {});
    row("patients with messages", u"doctor_message.php"_s, {}, {{u"did"_s, Did}, {u"amount"_s, u"-1"_s}}, {},
        u"resultlist"_s, {u"uid"_s, u"name"_s, u"photo"_s, u"lasttime"_s, u"nexttime"_s, u"isnew"_s});
    row("question tabs", u"tab_list.php"_s, {}, {}, {}, u"resultlist"_s, {u"tabname"_s, u"id"_s});
    row("questions of a tab", u"question_list.php"_s, {},
        {{u"uid"_s, {}}, {u"doctorid"_s, {}}, {u"tabid"_s, u"1"_s}, {u"page"_s, u"1"_s}, {u"amount"_s, u"20"_s}}, {},
        u"resultlist"_s, {u"qid"_s, u"title"_s, u"datetime"_s});
    // The same request is sent twice because a case can check the rows of one list only. This row
    // looks into the pictures and asks just for the presence of `answerlist`; the next row does
    // the reverse. Question 5 therefore needs at least one picture and one answer.
    row("question pictures", u"question_details.php"_s, {}, {{u"id"_s, u"5"_s}, {u"uid"_s, {}}},
        {u"title"_s, u"datetime"_s, u"tabname"_s, u"content"_s, u"answerlist"_s}, u"picturelist"_s,
        {u"id"_s, u"url"_s});
    row("question answers", u"question_details.php"_s, {}, {{u"id"_s, u"5"_s}, {u"uid"_s, {}}},
        {u"title"_s, u"picturelist"_s}, u"answerlist"_s,
        {u"isdoctor"_s, u"aid"_s, u"uid"_s, u"name"_s, u"photo"_s, u"answer"_s, u"datetime"_s});
    row("answer", u"doctor_question_answer.php"_s, {},
        {{u"did"_s, Did}, {u"qid"_s, u"1"_s}, {u"answer"_s, u"建议复查血压。"_s}}, {});
    row("word library", u"add_database.php"_s, {},
        {{u"did"_s, Did}, {u"title"_s, u"随访"_s}, {u"content"_s, u"一周后复诊"_s}}, {});
    // Reads backwards from a moment given as `before`; the next row reads forwards with `after`. A
    // request carries one of the two: strictDrift_data() shows that sending both is refused.
    row("older messages", u"message_history.php"_s, rand,
        {{u"uid"_s, u"1"_s},
         {u"did"_s, Did},
         {u"before"_s, QString::fromLatin1(TestServer::Now)},
         {u"page"_s, u"1"_s},
         {u"direction"_s, u"1"_s},
         {u"amount"_s, u"20"_s}},
        {}, u"resultlist"_s, message);
    row("newer messages", u"message_history.php"_s, rand,
        {{u"uid"_s, u"1"_s},
         {u"did"_s, Did},
         {u"after"_s, u"2026-03-01 00:00:00"_s},
         {u"direction"_s, u"1"_s},
         {u"page"_s, u"1"_s},
         {u"amount"_s, u"20"_s}},
        {}, u"resultlist"_s, message);
    row("send text", u"add_message_text.php"_s, {},
        {{u"uid"_s, u"1"_s}, {u"did"_s, Did}, {u"direction"_s, u"1"_s}, {u"text"_s, u"您好"_s}}, {});
    // The file fills the whole body, so patient, doctor and direction have to go into the query
    // string.
    upload("send voice", u"add_message_voice.php"_s, u"uid=1&did=1&direction=1"_s, TestMedia::mp3(), {});
    upload("send picture", u"add_message_picture.php"_s, u"uid=1&did=1&direction=1"_s, TestMedia::jpeg(), {});
    row("posts", u"doctor_article_list.php"_s, {},
        {{u"did"_s, Did}, {u"cid"_s, u"1"_s}, {u"page"_s, u"1"_s}, {u"amount"_s, u"-1"_s}}, {}, u"resultlist"_s,
        {u"id"_s, u"title"_s, u"abstract"_s, u"thumb"_s, u"sharelink"_s, u"qrcode"_s, u"good"_s, u"datetime"_s});
    row("post detail", u"doctor_article_details.php"_s, {}, {{u"aid"_s, u"1"_s}, {u"did"_s, Did}},
        {u"title"_s, u"content"_s, u"link"_s, u"thumbid"_s, u"thumb"_s}, u"picturelist"_s, {u"id"_s, u"url"_s});
    // The returned `picture` is also one of AddressMembers, so script() checks that it is an
    // absolute address on this server. The same goes for the `url` of the recording below.
    upload("upload picture", u"add_picture.php"_s, u"uid=1&direction=1"_s, TestMedia::jpeg(), {u"id"_s, u"picture"_s});
    upload("upload recording", u"upload_voice.php"_s, u"did=1"_s, TestMedia::mp3(), {u"url"_s});
    row("new video", u"add_article.php"_s, {}, videoPost, {});
    // The link is built from the running server's address, which is why the table cannot be a
    // constant.
    row("new sound", u"add_article.php"_s, {},
        {{u"did"_s, Did},
         {u"type"_s, u"2"_s},
         {u"title"_s, u"新录音"_s},
         {u"content"_s, {}},
         {u"link"_s, m_server.base() + u"/quorina/media/x.mp3"_s},
         {u"abstract"_s, {}},
         {u"keyword"_s, {}}},
        {});
    // Two shapes of the same script: a blog is edited without `type`, the video in the next row
    // with type 3. The strict server has to accept both.
    row("edit blog (no type)", u"modify_article.php"_s, {},
        {{u"did"_s, Did},
         {u"aid"_s, u"1"_s},
         {u"title"_s, u"改过的标题"_s},
         {u"content"_s, u"正文"_s},
         {u"link"_s, {}},
         {u"thumb"_s, u"0"_s},
         {u"abstract"_s, {}},
         {u"keyword"_s, {}}},
        {});
    row("edit video (type 3)", u"modify_article.php"_s, {},
        {{u"did"_s, Did},
         {u"type"_s, u"3"_s},
         {u"aid"_s, u"8"_s},
         {u"title"_s, u"改过的视频"_s},
         {u"content"_s, {}},
         {u"link"_s, u"https://video.example.org/w.mp4"_s},
         {u"thumb"_s, u"0"_s},
         {u"abstract"_s, {}},
         {u"keyword"_s, {}}},
        {});
    row("delete post", u"delete_article.php"_s, {}, {{u"aid"_s, u"9"_s}, {u"did"_s, Did}}, {});
    return cases;
}

// Turns the list of cases into a Qt Test table. Values are streamed in the order in which the
// columns were added and must have exactly those types, so a new column needs its place both here
// and in the streaming line.
void ContractTest::script_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("query");
    QTest::addColumn<FormFields>("fields");
    QTest::addColumn<QByteArray>("upload"); // non-empty: a raw PUT
    QTest::addColumn<QStringList>("members");
    QTest::addColumn<QString>("list"); // member holding rows, if any
    QTest::addColumn<QStringList>("rowMembers");
    for (const ScriptCase& c : scriptCases())
        QTest::newRow(c.name) << c.script << c.query << c.fields << c.upload << c.members << c.list << c.rowMembers;
}

// Sends one row's request and checks the reply from the outside in: status, content type, result,
// members, rows and finally the addresses. The first failed check in this function ends the row,
// so later ones can rely on the earlier.
void ContractTest::script()
{
    QFETCH(QString, script);
    QFETCH(QString, query);
    QFETCH(FormFields, fields);
    QFETCH(QByteArray, upload);
    QFETCH(QStringList, members);
    QFETCH(QString, list);
    QFETCH(QStringList, rowMembers);

    // The verb follows from the data: no upload bytes means POST with form fields, otherwise PUT
    // with the bytes as body.
    const TestClient::Reply reply =
        upload.isEmpty() ? m_client->post(script, fields, query) : m_client->put(script, query, upload);
    QCOMPARE(reply.status, 200);
    // Compared by its beginning, so a parameter after the type, such as "; charset=utf-8", does
    // not matter.
    QVERIFY(reply.header("content-type").startsWith("application/json"));
    // Prints the server's own message on failure, which for a strict refusal names the field or
    // key at fault.
    QVERIFY2(reply.ok(), qPrintable(reply.msg()));
    QVERIFY(reply.json.contains(u"msg"_s));
    for (const QString& member : members)
        QVERIFY2(reply.json.contains(member), qPrintable(member));
    if (!list.isEmpty()) {
        const QJsonArray rows = reply.json.value(list).toArray();
        // Without this check an empty list would pass, because the loop over the rows would have
        // nothing to look at.
        QVERIFY2(!rows.isEmpty(), qPrintable(list + u" is empty"_s));
        for (const QJsonValue& row : rows) {
            for (const QString& member : rowMembers)
                QVERIFY2(row.toObject().contains(member), qPrintable(list + u'.' + member));
        }
    }
    checkAddresses(reply.json);
}

// The table of script() names every script the server serves (each row is checked there).
void ContractTest::everyScriptIsCovered()
{
    // Two sets are compared for equality, so the test fails both ways: when a script in
    // ScriptTable has no row, and when a row names a script the table does not know. A script with
    // several rows, like the two logins, counts once.
    QSet<QString> all;
    for (const ScriptContract& contract : ScriptTable::all())
        all.insert(contract.script);
    QSet<QString> covered;
    for (const ScriptCase& c : scriptCases())
        covered.insert(c.script);
    QCOMPARE(covered, all);
}

// Reading and sending differ when no patient is chosen: the history answers "ok" with no rows,
// while text, voice and picture are refused with a request to choose a patient. A number that
// belongs to no patient is refused in both.
void ContractTest::dialogPatient_data()
{
    // `uid` is the chosen patient or an empty text; the strict server accepts both forms.
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("query");
    QTest::addColumn<FormFields>("fields");
    QTest::addColumn<QByteArray>("upload"); // non-empty: a raw PUT
    QTest::addColumn<QString>("msg");       // "ok": accepted with an empty resultlist
    const QString rand = u"rand=0.5318"_s;
    // `anchor` is the name of the time field, "before" or "after", so one builder serves both
    // directions. The moment is the same in both.
    auto history = [](const QString& uid, const QString& anchor) {
        return FormFields{{u"uid"_s, uid},     {u"did"_s, Did},          {anchor, QString::fromLatin1(TestServer::Now)},
                          {u"page"_s, u"1"_s}, {u"direction"_s, u"1"_s}, {u"amount"_s, u"20"_s}};
    };
    auto text = [](const QString& uid) {
        return FormFields{{u"uid"_s, uid}, {u"did"_s, Did}, {u"direction"_s, u"1"_s}, {u"text"_s, u"您好"_s}};
    };
    QTest::newRow("older, none chosen") << u"message_history.php"_s << rand << history({}, u"before"_s) << QByteArray()
                                        << u"ok"_s;
    QTest::newRow("newer, none chosen") << u"message_history.php"_s << rand << history({}, u"after"_s) << QByteArray()
                                        << u"ok"_s;
    QTest::newRow("history, unknown") << u"message_history.php"_s << rand << history(u"999"_s, u"before"_s)
                                      << QByteArray() << u"没有找到该患者"_s;
    // The text begins with the number of an existing patient. It must be taken as a whole and
    // refused, not cut down to 1.
    QTest::newRow("history, not a number") << u"message_history.php"_s << rand << history(u"1 OR 1=1"_s, u"before"_s)
                                           << QByteArray() << u"没有找到该患者"_s;
    QTest::newRow("text, none chosen") << u"add_message_text.php"_s << QString() << text({}) << QByteArray()
                                       << u"请选择患者"_s;
    QTest::newRow("text, unknown") << u"add_message_text.php"_s << QString() << text(u"999"_s) << QByteArray()
                                   << u"没有找到该患者"_s;
    QTest::newRow("voice, none chosen") << u"add_message_voice.php"_s << u"uid=&did=1&direction=1"_s << FormFields{}
                                        << TestMedia::mp3() << u"请选择患者"_s;
    QTest::newRow("picture, none chosen") << u"add_message_picture.php"_s << u"uid=&did=1&direction=1"_s << FormFields{}
                                          << TestMedia::jpeg() << u"请选择患者"_s;
    // Zero is a number without a patient and not the same as an empty `uid`: the expected message
    // is "not found", not "choose a patient".
    QTest::newRow("picture, unknown") << u"add_message_picture.php"_s << u"uid=0&did=1&direction=1"_s << FormFields{}
                                      << TestMedia::jpeg() << u"没有找到该患者"_s;
}

// The expected message also decides the expected result: "ok" has to come with an accepted reply,
// any other text with a refused one. The status is 200 in both cases.
void ContractTest::dialogPatient()
{
    QFETCH(QString, script);
    QFETCH(QString, query);
    QFETCH(FormFields, fields);
    QFETCH(QByteArray, upload);
    QFETCH(QString, msg);
    const TestClient::Reply reply =
        upload.isEmpty() ? m_client->post(script, fields, query) : m_client->put(script, query, upload);
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.msg(), msg);
    QCOMPARE(reply.ok(), msg == u"ok"_s);
    if (reply.ok()) {
        // Checked apart from the contents, because toArray() gives an empty array for a missing
        // member too, and the comparison below would then pass.
        QVERIFY(reply.json.value(u"resultlist"_s).isArray());
        QCOMPARE(reply.json.value(u"resultlist"_s).toArray(), QJsonArray());
    }
}

// The rows are written as raw verb, path, body and content type, since several of them break the
// very form that a well-made request has. The expected message names both the drift and the
// script, so a refusal for another reason does not pass.
void ContractTest::strictDrift_data()
{
    QTest::addColumn<QByteArray>("verb");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QString>("msg");

    const QByteArray form = "application/x-www-form-urlencoded";
    QTest::newRow("missing field") << QByteArray("POST") << u"/quorina/doctor_info.php"_s << QByteArray("did=1") << form
                                   << u"strict: missing field 'uid' for doctor_info.php"_s;
    QTest::newRow("unexpected field") << QByteArray("POST") << u"/quorina/doctor_info.php"_s
                                      << QByteArray("uid=&did=1&foo=bar") << form
                                      << u"strict: unexpected field 'foo' for doctor_info.php"_s;
    // Both fields are there under their right names, but in the query. The refusal must speak of
    // the verb, not of missing fields.
    QTest::newRow("GET instead of POST") << QByteArray("GET") << u"/quorina/doctor_info.php?uid=&did=1"_s
                                         << QByteArray() << QByteArray()
                                         << u"strict: GET instead of POST for doctor_info.php"_s;
    // Both values are equal, and the field is refused all the same: the repetition counts, not a
    // contradiction.
    QTest::newRow("repeated field") << QByteArray("POST") << u"/quorina/doctor_ranking.php"_s
                                    << QByteArray("did=1&did=1") << form
                                    << u"strict: field 'did' repeated for doctor_ranking.php"_s;
    QTest::newRow("history without rand")
        << QByteArray("POST") << u"/quorina/message_history.php"_s
        << QByteArray("uid=1&did=1&before=2026-03-10+10%3A00%3A00&page=1&direction=1&amount=20") << form
        << u"strict: missing query key 'rand' for message_history.php"_s;
    // `rand` is given, so that nothing but the second anchor is wrong. With `before` present, it
    // is `after` that counts as unexpected.
    QTest::newRow("history with both anchors")
        << QByteArray("POST") << u"/quorina/message_history.php?rand=0.1"_s
        << QByteArray("uid=1&did=1&before=2026-03-10+10%3A00%3A00&after=2026-03-10+10%3A00%3A00&page=1&direction=1"
                      "&amount=20")
        << form << u"strict: unexpected field 'after' for message_history.php"_s;
    QTest::newRow("opening with a field")
        << QByteArray("POST") << u"/quorina/loadopenning_doctor.php?rand=0.3"_s << QByteArray("x=1") << form
        << u"strict: unexpected field 'x' for loadopenning_doctor.php"_s;
    QTest::newRow("unexpected query key") << QByteArray("POST") << u"/quorina/tab_list.php?page=2"_s << QByteArray()
                                          << QByteArray() << u"strict: unexpected query key 'page' for tab_list.php"_s;
    // The query is complete here; the form content type is what gives the request away, as an
    // upload script takes the raw file.
    QTest::newRow("form body on PUT") << QByteArray("PUT") << u"/quorina/add_picture.php?uid=1&direction=1"_s
                                      << QByteArray("uid=1") << form
                                      << u"strict: form body on PUT script add_picture.php"_s;
    QTest::newRow("POST instead of PUT") << QByteArray("POST") << u"/quorina/upload_voice.php?did=1"_s
                                         << TestMedia::mp3() << QByteArray()
                                         << u"strict: POST instead of PUT for upload_voice.php"_s;
    QTest::newRow("upload without direction")
        << QByteArray("PUT") << u"/quorina/add_message_picture.php?uid=1&did=1"_s << TestMedia::jpeg() << QByteArray()
        << u"strict: missing query key 'direction' for add_message_picture.php"_s;
    // The message quotes the content type it received, so the expected text has to change along
    // with the one sent.
    QTest::newRow("form as JSON")
        << QByteArray("POST") << u"/quorina/doctor_ranking.php"_s << QByteArray("{\"did\":1}")
        << QByteArray("application/json")
        << u"strict: body of doctor_ranking.php is not form-encoded (Content-Type 'application/json')"_s;
}

// Sends the row untouched and compares the JSON result and message. The HTTP status is not part of
// this check.
void ContractTest::strictDrift()
{
    QFETCH(QByteArray, verb);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    QFETCH(QString, msg);
    const TestClient::Reply reply = m_client->send(verb, path, body, contentType);
    // The default of -1 keeps a reply without a numeric `result` from passing as a refusal, which
    // is 0.
    QCOMPARE(reply.json.value(u"result"_s).toInt(-1), 0);
    QCOMPARE(reply.msg(), msg);
}

// Shows which rules belong to --strict and which to the scripts. Unknown fields and a missing
// `rand` are let through, whereas a missing `uid`, a wrong verb and a change of post type are
// refused, with messages that lack the "strict:" prefix.
void ContractTest::lenientServer_data()
{
    QTest::addColumn<QByteArray>("verb");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("msg");
    QTest::newRow("unexpected field ignored")
        << QByteArray("POST") << u"/quorina/doctor_ranking.php"_s << QByteArray("did=1&foo=bar") << true << u"ok"_s;
    QTest::newRow("no rand needed") << QByteArray("POST") << u"/quorina/loadopenning_doctor.php"_s << QByteArray()
                                    << true << u"ok"_s;
    QTest::newRow("missing field still refused")
        << QByteArray("POST") << u"/quorina/doctor_info.php"_s << QByteArray("did=1") << false << u"缺少用户编号"_s;
    // Post 1 is a blog. Stating type 1 again changes nothing and is accepted, while type 3 in the
    // next row would make it a video and is refused.
    QTest::newRow("blog's type stated again") << QByteArray("POST") << u"/quorina/modify_article.php"_s
                                              << QByteArray("did=1&aid=1&type=1&title=t&content=c&link=&thumb=0&"
                                                            "abstract=&keyword=")
                                              << true << u"ok"_s;
    QTest::newRow("blog turned into a video")
        << QByteArray("POST") << u"/quorina/modify_article.php"_s
        << QByteArray("did=1&aid=1&type=3&title=t&content=&link=https%3A%2F%2Fv.example%2Fa.mp4&abstract=&keyword=")
        << false << u"不能修改文章的类型"_s;
    QTest::newRow("GET still refused") << QByteArray("GET") << u"/quorina/doctor_ranking.php?did=1"_s << QByteArray()
                                       << false << u"请求方式错误：doctor_ranking.php 应使用 POST（收到 GET）"_s;
}

// The same content type goes out with all rows, including the GET and the empty body, so the rows
// differ only in what their columns show.
void ContractTest::lenientServer()
{
    QFETCH(QByteArray, verb);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(bool, accepted);
    QFETCH(QString, msg);
    const TestClient::Reply reply = m_lenientClient->send(verb, path, body, "application/x-www-form-urlencoded");
    QCOMPARE(reply.ok(), accepted);
    QCOMPARE(reply.msg(), msg);
}

void ContractTest::unknownPath()
{
    // Covers a missing script, a path outside the prefix, the bare prefix, and a name with markup
    // in it. All must get the same fixed answer.
    for (const QString& path :
         {u"/quorina/no_such_script.php"_s, u"/elsewhere"_s, u"/quorina/"_s, u"/quorina/<b>x</b>.php"_s}) {
        const TestClient::Reply reply = m_client->send("POST", path, {}, {});
        QCOMPARE(reply.status, 404);
        QCOMPARE(reply.json.value(u"result"_s).toInt(-1), 0);
        QCOMPARE(reply.msg(), u"没有这个接口"_s); // the asked path is never echoed back
        QCOMPARE(reply.header("x-content-type-options"), QByteArray("nosniff"));
    }
    // Every other kind of reply carries it too: a page, a stored file, a refusal, a route Qt answers itself.
    const QString picture =
        m_client->post(u"doctor_info.php"_s, {{u"did"_s, m_client->doctorId()}}).json.value(u"photo"_s).toString();
    for (const TestClient::Reply& reply :
         {m_client->get(u"/quorina/html/article.php?id=1"_s), m_client->get(QUrl(picture).path()),
          m_client->send("POST", u"/quorina/doctor_login.php"_s, "uname=x", "application/x-www-form-urlencoded"),
          m_client->send("DELETE", u"/quorina/doctor_info.php"_s, {}, {})})
        QCOMPARE(reply.header("x-content-type-options"), QByteArray("nosniff"));
}

// The https in the --public-url option is what the session cookie has to follow, although the test
// itself reaches the server directly. m_server has no such address, and its cookie must not be
// marked Secure.
void ContractTest::publicAddress()
{
    // Behind https the browser must never send the session over plain http.
    QVERIFY(m_lenientClient->loginCookie().contains("; Secure;"));
    QVERIFY(!m_client->loginCookie().contains("Secure"));
    const QJsonObject profile = m_lenientClient->post(u"doctor_info.php"_s, {{u"uid"_s, {}}, {u"did"_s, Did}}).json;
    // The option ends in a slash, yet the expected prefix has a single one before "quorina", so
    // the joining must not double it.
    QVERIFY2(profile[u"photo"_s].toString().startsWith(u"https://clinic.example:8443/quorina/media/"_s),
             qPrintable(profile[u"photo"_s].toString()));
    // A fresh upload is checked beside the seeded photo, since both addresses have to be built
    // from the public one.
    const QJsonObject upload = m_lenientClient->put(u"upload_voice.php"_s, u"did=1"_s, TestMedia::mp3(0.3)).json;
    QVERIFY(upload[u"url"_s].toString().startsWith(u"https://clinic.example:8443/quorina/media/"_s));
}

// The journal exists on the server whose options ask for it. On the other its path must answer
// 404, like any unknown path.
void ContractTest::journalOnlyWhenAsked()
{
    QCOMPARE(m_client->get(u"/_journal"_s).status, 200);
    QCOMPARE(m_lenientClient->get(u"/_journal"_s).status, 404);
}

// The exit code is that of qExec(): 0 if no check failed, which is what a test runner looks at.
int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    ContractTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_contract.moc"
