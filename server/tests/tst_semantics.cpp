// What the app relies on beyond the shape of replies: counts computed from the
// data, paging boundaries, read state, ownership of every id, booked slots,
// slot validation and the life of a post with its pictures.
#include "FieldNames.h"
#include "TestMedia.h"
#include "TestServer.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QTest>

#include <algorithm>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString Did = u"1"_s;
// The server's fixed time. It serves as the anchor for histories and as --now for simulated
// events, so both agree to the second.
const QString Now = QString::fromLatin1(TestServer::Now);

// Keeps the order of the rows, so comparing the result with a list checks the sorting as well.
// Some replies send ids as strings and others as numbers; both are read. A missing member becomes
// 0.
QList<int> ids(const QJsonArray& rows, const QString& member)
{
    QList<int> result;
    for (const QJsonValue& row : rows) {
        const QJsonValue value = row.toObject().value(member);
        result.append(value.isString() ? value.toString().toInt() : value.toInt());
    }
    return result;
}

// Both ends are included: descending(48, 29) holds 20 ids, a full page. If `from` is 0 or less,
// the list is empty.
QList<int> descending(int from, int to)
{
    QList<int> result;
    for (int id = from; id >= to && from > 0; --id)
        result.append(id);
    return result;
}

} // namespace

// The tests share one server, and Qt Test runs them in declaration order, so the order matters.
// notificationCounts comes first because it expects the exact numbers of the seeded data.
// readingMarksRead needs patient 1 to be unread and must run before messagePaging, which reads
// that dialog. Later tests work with patients of their own or compare with a state they recorded
// first.
class SemanticsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void notificationCounts();
    void readingMarksRead();
    void messagePaging_data();
    void messagePaging();
    void sentMessagesAppear();
    void crowdedSecondIsNotCut();
    void questionPaging_data();
    void questionPaging();
    void answerAppears();
    void memoRoundTrip();
    void scheduleRows();
    void bookedSlotStays();
    void slotValidation_data();
    void slotValidation();
    void postWithPictures();
    void textsComeBackAsSent();
    void postRefusals_data();
    void postRefusals();
    void postKindFields_data();
    void postKindFields();
    void foreignIds_data();
    void foreignIds();
    void simulatedMedia_data();
    void simulatedMedia();
    void simulatedPraise();

private:
    QJsonObject notification();
    QJsonArray history(const QString& patient, const QString& anchor, const QString& at, int page, int amount);
    QString messageTime(int id);
    qint64 uploadPicture(TestClient& client);

    TestServer m_server;
    std::unique_ptr<TestClient> m_doctor;
    std::unique_ptr<TestClient> m_other; // a second doctor
    // Time of each message of patient 1 by id, filled by messageTime() on its first call.
    QHash<int, QString> m_messageTimes;
};

// Signs in the seeded doctor and registers a second one, whose requests for the first doctor's
// data have to be refused in foreignIds.
void SemanticsTest::initTestCase()
{
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
    m_doctor = std::make_unique<TestClient>(m_server);
    QVERIFY(m_doctor->login());
    m_other = std::make_unique<TestClient>(m_server);
    QVERIFY(m_other->registerDoctor(u"second.doctor"_s, u"another-pass-1"_s, u"周医生"_s));
    QVERIFY(m_other->login(u"second.doctor"_s, u"another-pass-1"_s));
    // foreignIds_data names the second doctor with a literal "2". If registration gave another id,
    // those rows would be refused for the wrong reason.
    QCOMPARE(m_other->doctorId(), u"2"_s);
}

// Asks the server again on each call, so a test can compare the counts before and after an event.
// toInt() on a missing count gives 0.
QJsonObject SemanticsTest::notification()
{
    return m_doctor->post(u"doctor_notification.php"_s, {{u"did"_s, Did}}).json;
}

// Reads one page of doctor 1's dialog with a patient. `anchor` is the name of the time field:
// "before" leaves out messages at the time `at`, "after" includes them. Pages start at 1, and
// amount -1 asks for the whole list. Calling this also marks the dialog as read, which changes the
// counts of notification().
QJsonArray SemanticsTest::history(const QString& patient, const QString& anchor, const QString& at, int page,
                                  int amount)
{
    FormFields fields{{u"uid"_s, patient}, {u"did"_s, Did}, {anchor, at}};
    // The two kinds of request list their fields in a different order: `page` comes first with
    // "before", `direction` with "after".
    fields += anchor == u"before"_s ? FormFields{{u"page"_s, QString::number(page)}, {u"direction"_s, u"1"_s}}
                                    : FormFields{{u"direction"_s, u"1"_s}, {u"page"_s, QString::number(page)}};
    fields += {{u"amount"_s, QString::number(amount)}};
    const TestClient::Reply reply = m_doctor->post(u"message_history.php"_s, fields, u"rand=0.77"_s);
    // QVERIFY2 leaves the function with a plain return, which does not compile in one that returns
    // a value, so it sits in a lambda. A refusal is recorded as a failure, but history() goes on
    // and returns an empty array.
    [&] { QVERIFY2(reply.ok(), qPrintable(reply.msg())); }();
    return reply.json.value(u"resultlist"_s).toArray();
}

// Lets messagePaging name a point in time by message, as in "#10", without writing seeded times
// into the table. An unknown id gives an empty string.
QString SemanticsTest::messageTime(int id)
{
    if (m_messageTimes.isEmpty()) {
        // Loads patient 1's whole dialog once and keeps it. The anchor leaves out messages sent at
        // Now itself.
        for (const QJsonValue& row : history(u"1"_s, u"before"_s, Now, 1, -1))
            m_messageTimes.insert(row[u"id"_s].toString().toInt(), row[u"datetime"_s].toString());
    }
    return m_messageTimes.value(id);
}

void SemanticsTest::notificationCounts()
{
    // Seeded for 2026-03-10 10:00: unread messages from 3 patients; 3 bookings made today;
    // 2 consultations still ahead today (the 09:00 one is over); 2 unseen warnings.
    QJsonObject counts = notification();
    QCOMPARE(counts[u"newmessage"_s].toInt(), 3);
    QCOMPARE(counts[u"newbooking"_s].toInt(), 3);
    QCOMPARE(counts[u"queuedbooking"_s].toInt(), 2);
    QCOMPARE(counts[u"newwarning"_s].toInt(), 2);

    // Patient 5 had nothing unread, so this message raises `newmessage` from 3 to 4. The count is
    // of patients with unread messages, not of messages.
    QCOMPARE(m_server.runCommand(
                 {u"simulate"_s, u"message"_s, u"--patient"_s, u"5"_s, u"--text"_s, u"医生您好"_s, u"--now"_s, Now}),
             0);
    // One booking raises two counts: it was made today, and its slot is still ahead today.
    QCOMPARE(m_server.runCommand({u"simulate"_s, u"booking"_s, u"--patient"_s, u"2"_s, u"--now"_s, Now}), 0);
    QCOMPARE(m_server.runCommand({u"simulate"_s, u"warning"_s, u"--patient"_s, u"2"_s, u"--now"_s, Now}), 0);
    counts = notification();
    QCOMPARE(counts[u"newmessage"_s].toInt(), 4);
    QCOMPARE(counts[u"newbooking"_s].toInt(), 4);
    QCOMPARE(counts[u"queuedbooking"_s].toInt(), 3); // the free 16:00 slot was booked
    QCOMPARE(counts[u"newwarning"_s].toInt(), 3);

    // Opening the warning page shows the warnings once.
    const QString page = counts[u"warningurl"_s].toString().mid(m_server.base().size());
    const TestClient::Reply shown = TestClient(m_server).get(page); // a web view without the session cookie
    QCOMPARE(shown.status, 200);
    QVERIFY(QString::fromUtf8(shown.body).contains(u"165/102 mmHg"_s));
    // Fetching the page was enough to bring the count from 3 to 0; no separate request marks the
    // warnings as seen.
    QCOMPARE(notification()[u"newwarning"_s].toInt(), 0);

    // The simulated message carries 10:00:00 and "before" leaves out its anchor, so the anchor is
    // one second later. Reading patient 5's dialog takes the count from 4 back to 3.
    history(u"5"_s, u"before"_s, u"2026-03-10 10:00:01"_s, 1, 20);
    QCOMPARE(notification()[u"newmessage"_s].toInt(), 3);
}

void SemanticsTest::readingMarksRead()
{
    // Looks up the patient in the list of those who wrote. A patient not in the list counts as not
    // new, which is why both are first checked to be new.
    auto isNew = [&](const QString& uid) {
        for (const QJsonValue& row : m_doctor->list(u"doctor_message.php"_s, {{u"did"_s, Did}, {u"amount"_s, u"-1"_s}}))
            if (row[u"uid"_s].toString() == uid)
                return row[u"isnew"_s].toBool();
        return false;
    };
    QVERIFY(isNew(u"3"_s));
    QVERIFY(isNew(u"1"_s));
    const int before = notification()[u"newmessage"_s].toInt();
    history(u"3"_s, u"after"_s, Now, 1, 20); // even a page without messages counts as reading
    QVERIFY(!isNew(u"3"_s));
    // Reading one dialog must not touch another: patient 1 stays new.
    QVERIFY(isNew(u"1"_s));
    // Compared with the count taken above and not with a fixed number, since notificationCounts
    // has already changed the data.
    QCOMPARE(notification()[u"newmessage"_s].toInt(), before - 1);
}

// With 48 messages and pages of 20, "before" gives 20, 20 and 8 messages, and page 4 is empty.
// "before" counts its pages from the newest message, "after" from the oldest, but in both cases
// the rows within a page are newest first.
void SemanticsTest::messagePaging_data()
{
    QTest::addColumn<QString>("anchor");
    QTest::addColumn<QString>("at"); // a date-time, or "#N": the time of message N
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("amount");
    QTest::addColumn<QList<int>>("expected");
    // The first patient's 48 messages have ids 1..48 in time order.
    QTest::newRow("newest page") << u"before"_s << Now << 1 << 20 << descending(48, 29);
    QTest::newRow("second page") << u"before"_s << Now << 2 << 20 << descending(28, 9);
    QTest::newRow("last, short page") << u"before"_s << Now << 3 << 20 << descending(8, 1);
    QTest::newRow("end of history") << u"before"_s << Now << 4 << 20 << QList<int>{};
    QTest::newRow("whole history") << u"before"_s << Now << 1 << -1 << descending(48, 1);
    // Message 10 itself is left out, so 9 down to 1 remain.
    QTest::newRow("strictly before") << u"before"_s << u"#10"_s << 1 << 20 << descending(9, 1);
    // Here message 40 is included, so the page holds nine messages. Together with the row above,
    // this shows that "before" and "after" the same time share no message and miss none.
    QTest::newRow("at or after") << u"after"_s << u"#40"_s << 1 << 20 << descending(48, 40);
    QTest::newRow("nothing newer") << u"after"_s << Now << 1 << 20 << QList<int>{};
    // More than a page of new messages: the oldest come first, so a cursor moved past the
    // newest of a page skips none.
    QTest::newRow("new: first page") << u"after"_s << u"2026-01-01 00:00:00"_s << 1 << 20 << descending(20, 1);
    // Counted from the oldest, the pages hold 1 to 20, 21 to 40 and 41 to 48. The third is the
    // short one and is shown from 48 down to 41.
    QTest::newRow("new: third page") << u"after"_s << u"2026-01-01 00:00:00"_s << 3 << 20 << descending(48, 41);
}

void SemanticsTest::messagePaging()
{
    QFETCH(QString, anchor);
    QFETCH(QString, at);
    QFETCH(int, page);
    QFETCH(int, amount);
    QFETCH(QList<int>, expected);
    // "#40" becomes the time of message 40. QFETCH made a local copy, so `at` can be overwritten.
    if (at.startsWith(u'#'))
        at = messageTime(at.mid(1).toInt());
    QCOMPARE(ids(history(u"1"_s, anchor, at, page, amount), u"id"_s), expected);
}

void SemanticsTest::sentMessagesAppear()
{
    // The uploaded bytes are kept so that the files served later can be compared with them.
    const QByteArray voice = TestMedia::mp3(0.5);
    const QByteArray picture = TestMedia::jpeg(40, 30);
    QVERIFY(m_doctor
                ->post(u"add_message_text.php"_s,
                       {{u"uid"_s, u"4"_s}, {u"did"_s, Did}, {u"direction"_s, u"1"_s}, {u"text"_s, u"按时服药"_s}})
                .ok());
    QVERIFY(m_doctor->put(u"add_message_voice.php"_s, u"uid=4&did=1&direction=1"_s, voice).ok());
    QVERIFY(m_doctor->put(u"add_message_picture.php"_s, u"uid=4&did=1&direction=1"_s, picture).ok());

    // Sent at the (fixed) server time: an `after` cursor at that time sees them, newest first.
    const QJsonArray rows = history(u"4"_s, u"after"_s, Now, 1, 20);
    // Nothing else in patient 4's dialog is as late as Now, so the page holds exactly the text,
    // the voice and the picture sent above.
    QCOMPARE(rows.size(), 3);
    // Newest first puts the text, which was sent first, in the last place. The three carry the
    // same second, so the order in which they were sent has to decide.
    QCOMPARE(rows[2][u"content"_s].toString(), u"按时服药"_s);
    for (const QJsonValue& row : rows) {
        // `from` is true for what the doctor wrote; simulatedMedia expects false for a patient's
        // message.
        QVERIFY(row[u"from"_s].toBool());
        QCOMPARE(row[u"name"_s].toString(), u"林思远"_s);
    }
    // Position in `rows` and the bytes expected there: the picture was sent last and is at 0, the
    // voice is at 1.
    const QList<std::pair<int, QByteArray>> media = {{0, picture}, {1, voice}};
    for (const auto& [index, bytes] : media) {
        // In `type`, 2 is a picture and 3 a recording.
        QCOMPARE(rows[index][u"type"_s].toInt(), index == 0 ? 2 : 3);
        // `content` holds a full address. Cutting off the server's base leaves the path that get()
        // expects.
        const TestClient::Reply served =
            m_doctor->get(rows[index][u"content"_s].toString().mid(m_server.base().size()));
        QCOMPARE(served.status, 200);
        // Media must come back byte for byte, not encoded again.
        QCOMPARE(served.body, bytes);
        QCOMPARE(served.header("content-type"), index == 0 ? QByteArray("image/jpeg") : QByteArray("audio/mpeg"));
    }
    // "before" leaves out the time Now, so the three messages sent above are missing here.
    QCOMPARE(history(u"4"_s, u"before"_s, Now, 1, 20).size(), 2); // only the two seeded earlier
}

// Checks that a page of new messages is not cut in the middle of a second. A client that moves its
// cursor to the next second would otherwise lose the rest.
void SemanticsTest::crowdedSecondIsNotCut()
{
    // On the fixed server clock every message is sent in the same second.
    const QString patient = u"7"_s;
    // Starts with whatever the dialog already holds from this second, so the test does not depend
    // on what ran before it.
    QList<int> sent = ids(history(patient, u"after"_s, Now, 1, -1), u"id"_s);
    // 25 messages are more than the usual page of 20, so a plain limit would cut the second in
    // two.
    for (int i = 0; i < 25; ++i) {
        const TestClient::Reply reply = m_doctor->post(
            u"add_message_text.php"_s,
            {{u"uid"_s, patient}, {u"did"_s, Did}, {u"direction"_s, u"1"_s}, {u"text"_s, QString::number(i)}});
        QVERIFY2(reply.ok(), qPrintable(reply.msg()));
        sent.append(reply.json[u"id"_s].toString().toInt());
    }
    // history() returns the newest first, and a later message has a higher id, so the ids are
    // compared in descending order.
    std::sort(sent.begin(), sent.end(), std::greater<>());
    QVERIFY(sent.size() >= 25);

    // Whatever the page size, the page holds the whole second, so the client's next
    // cursor, one second on, neither skips nor sees them again.
    for (int amount : {1, 20, 25}) {
        QCOMPARE(ids(history(patient, u"after"_s, Now, 1, amount), u"id"_s), sent);
        // One second later the list must be empty: the messages already shown do not come back.
        QCOMPARE(history(patient, u"after"_s, u"2026-03-10 10:00:01"_s, 1, amount), QJsonArray());
    }
}

// Tab 1 holds 48 questions, which makes pages of 20, 20 and 8; tab 2 holds 6. A page past the end
// is an empty list and not a refusal.
void SemanticsTest::questionPaging_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("amount");
    QTest::addColumn<int>("count");
    QTest::newRow("tab 1, page 1") << 1 << 1 << 20 << 20;
    QTest::newRow("tab 1, page 2") << 1 << 2 << 20 << 20;
    QTest::newRow("tab 1, page 3") << 1 << 3 << 20 << 8;
    QTest::newRow("tab 1, past the end") << 1 << 4 << 20 << 0;
    QTest::newRow("tab 1, whole") << 1 << 1 << -1 << 48;
    QTest::newRow("tab 2") << 2 << 1 << 20 << 6;
    QTest::newRow("tab 2, past the end") << 2 << 2 << 20 << 0;
}

void SemanticsTest::questionPaging()
{
    QFETCH(int, tab);
    QFETCH(int, page);
    QFETCH(int, amount);
    QFETCH(int, count);
    // Uses a new client without a login for each call, which shows that the question list can be
    // read without a session.
    auto pageOf = [&](int n, int size) {
        return ids(TestClient(m_server).list(u"question_list.php"_s, {{u"uid"_s, {}},
                                                                      {u"doctorid"_s, {}},
                                                                      {u"tabid"_s, QString::number(tab)},
                                                                      {u"page"_s, QString::number(n)},
                                                                      {u"amount"_s, QString::number(size)}}),
                   u"qid"_s);
    };
    const QList<int> rows = pageOf(page, amount);
    QCOMPARE(rows.size(), count);
    // Page 3 of 20 must equal the whole list from position 40 on, which is its last 8 entries.
    // This catches pages that have the right length but skip or repeat a question.
    if (amount > 0 && count > 0) // the page is the matching slice of the whole list, newest first
        QCOMPARE(rows, pageOf(1, -1).mid((page - 1) * amount, amount));
}

void SemanticsTest::answerAppears()
{
    QVERIFY(m_doctor
                ->post(u"doctor_question_answer.php"_s,
                       {{u"did"_s, Did}, {u"qid"_s, u"3"_s}, {u"answer"_s, u"建议低盐饮食并规律服药。"_s}})
                .ok());
    // Read back by a client without a session, so the answer is shown to others and not just to
    // its author.
    const QJsonArray answers = TestClient(m_server)
                                   .post(u"question_details.php"_s, {{u"id"_s, u"3"_s}, {u"uid"_s, {}}})
                                   .json[u"answerlist"_s]
                                   .toArray();
    QVERIFY(!answers.isEmpty());
    // Answers are listed in the order they were given, so the new one is at the end.
    const QJsonObject last = answers.last().toObject();
    QVERIFY(last[u"isdoctor"_s].toBool());
    QCOMPARE(last[u"answer"_s].toString(), u"建议低盐饮食并规律服药。"_s);
    QCOMPARE(last[u"name"_s].toString(), u"林思远"_s);
    // For a doctor's answer, `uid` holds the doctor's id.
    QCOMPARE(last[u"uid"_s].toString(), Did);
}

void SemanticsTest::memoRoundTrip()
{
    // The line break in the middle has to survive both being stored and being read back.
    const QString memo = u"询问夜间症状\n复查心电图"_s;
    QVERIFY(
        m_doctor->post(u"save_booking_backup.php"_s, {{u"did"_s, Did}, {u"oid"_s, u"6"_s}, {u"content"_s, memo}}).ok());
    QCOMPARE(m_doctor->post(u"doctor_booking_backup.php"_s, {{u"did"_s, Did}, {u"oid"_s, u"6"_s}})
                 .json[u"content"_s]
                 .toString(),
             memo);
}

// Splits the slots into free and booked ones by `bid` and checks that the other members agree with
// it: a free slot has status 0 and no name, a booked one has both.
void SemanticsTest::scheduleRows()
{
    int free = 0;
    int booked = 0;
    for (const QJsonValue& value :
         m_doctor->list(u"doctor_schedule_list.php"_s, {{u"did"_s, Did}, {u"amount"_s, u"-1"_s}})) {
        const QJsonObject row = value.toObject();
        if (row[u"bid"_s].toInt() <= 0) {
            ++free;
            QCOMPARE(row[u"status"_s].toInt(), 0);
            QCOMPARE(row[u"name"_s].toString(), QString());
        } else {
            ++booked;
            QVERIFY(row[u"status"_s].toInt() > 0);
            QVERIFY(!row[u"name"_s].toString().isEmpty());
        }
        // 5 characters for each time and 3 for " - " in between make 13, so both times must keep
        // their leading zeros.
        QCOMPARE(row[u"schedule"_s].toString().size(), 13); // "hh:mm - hh:mm"
    }
    // Lower bounds and not exact numbers, because slots can be booked along the way, as
    // notificationCounts does.
    QVERIFY(free >= 3);
    QVERIFY(booked >= 5);
}

// Slot 4 is booked, so neither a change nor a deletion may go through, as a patient relies on it.
// Slot 11 is free and accepts both. It is gone afterwards, so later tests cannot use it.
void SemanticsTest::bookedSlotStays()
{
    const FormFields change{{u"did"_s, Did},
                            {u"sid"_s, u"4"_s},
                            {u"date"_s, u"2026-03-11"_s},
                            {u"begintime"_s, u"11:00"_s},
                            {u"duration"_s, u"30"_s},
                            {u"price"_s, u"50"_s},
                            {u"remark"_s, {}}};
    TestClient::Reply reply = m_doctor->post(u"modify_booking_schedule.php"_s, change);
    QVERIFY(!reply.ok());
    QCOMPARE(reply.msg(), u"该时段已有患者预约，不能修改"_s);
    reply = m_doctor->post(u"delete_booking_schedule.php"_s, {{u"sid"_s, u"4"_s}, {u"did"_s, Did}});
    QCOMPARE(reply.msg(), u"该时段已有患者预约，不能删除"_s);
    // The refused change asked for 11:00; the slot must still begin at 09:00.
    QCOMPARE(m_doctor->post(u"doctor_schedule_detail.php"_s, {{u"sid"_s, u"4"_s}}).json[u"begintime"_s].toString(),
             u"09:00"_s);

    // A free slot changes and goes.
    FormFields freeChange = change;
    // Entry 1 is `sid`, so this depends on the order of the fields in `change`.
    freeChange[1].value = u"11"_s;
    QVERIFY(m_doctor->post(u"modify_booking_schedule.php"_s, freeChange).ok());
    const QJsonObject detail = m_doctor->post(u"doctor_schedule_detail.php"_s, {{u"sid"_s, u"11"_s}}).json;
    QCOMPARE(detail[u"date"_s].toString(), u"2026-03-11"_s);
    QCOMPARE(detail[u"begintime"_s].toString(), u"11:00"_s);
    // Moving a free slot must leave it free.
    QCOMPARE(detail[u"bid"_s].toInt(), 0);
    QVERIFY(m_doctor->post(u"delete_booking_schedule.php"_s, {{u"sid"_s, u"11"_s}, {u"did"_s, Did}}).ok());
    QVERIFY(!ids(m_doctor->list(u"doctor_schedule_list.php"_s, {{u"did"_s, Did}, {u"amount"_s, u"-1"_s}}), u"sid"_s)
                 .contains(11));
}

// Each refused row spoils one value of an otherwise acceptable slot, so the message can be traced
// to that value.
void SemanticsTest::slotValidation_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("begin");
    QTest::addColumn<QString>("duration");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("msg"); // empty: accepted
    QTest::newRow("slashes") << u"2026/03/20"_s << u"09:00"_s << u"30"_s << u"50"_s << u"坐诊日期格式应为 yyyy-mm-dd"_s;
    // The format is right but the day does not exist. It must be refused and not moved on to
    // March.
    QTest::newRow("no such day") << u"2026-02-30"_s << u"09:00"_s << u"30"_s << u"50"_s
                                 << u"坐诊日期格式应为 yyyy-mm-dd"_s;
    QTest::newRow("hour 25") << u"2026-03-20"_s << u"25:00"_s << u"30"_s << u"50"_s
                             << u"开始时间格式应为 hh:mm（24小时制）"_s;
    // Minutes need two digits, while the last row shows that an hour with one digit is accepted.
    QTest::newRow("minutes not two digits")
        << u"2026-03-20"_s << u"9:5"_s << u"30"_s << u"50"_s << u"开始时间格式应为 hh:mm（24小时制）"_s;
    QTest::newRow("duration text") << u"2026-03-20"_s << u"09:00"_s << u"半小时"_s << u"50"_s
                                   << u"坐诊持续时间应为 1 到 720 之间的分钟数"_s;
    QTest::newRow("duration 0") << u"2026-03-20"_s << u"09:00"_s << u"0"_s << u"50"_s
                                << u"坐诊持续时间应为 1 到 720 之间的分钟数"_s;
    // 23:50 plus 30 minutes ends at 00:20 on the next day.
    QTest::newRow("past midnight") << u"2026-03-20"_s << u"23:50"_s << u"30"_s << u"50"_s << u"坐诊时段不能跨越午夜"_s;
    QTest::newRow("negative fee") << u"2026-03-20"_s << u"09:00"_s << u"30"_s << u"-5"_s
                                  << u"坐诊收费应为不小于 0 的金额（元），最多两位小数"_s;
    QTest::newRow("fee with 3 decimals") << u"2026-03-20"_s << u"09:00"_s << u"30"_s << u"12.345"_s
                                         << u"坐诊收费应为不小于 0 的金额（元），最多两位小数"_s;
    // The slot would run from 08:00 to 08:30, but the server's clock stands at 10:00 that day.
    QTest::newRow("already over") << u"2026-03-10"_s << u"08:00"_s << u"30"_s << u"50"_s
                                  << u"不能安排已经过去的坐诊时段"_s;
    // 14:10 lies inside the slot that begins at 14:00. The message names the start of the existing
    // slot, so the doctor can find it.
    QTest::newRow("overlaps a booked slot")
        << u"2026-03-10"_s << u"14:10"_s << u"30"_s << u"50"_s << u"该时段与已有的坐诊时段 14:00 重叠"_s;
    // The one accepted row. It is stored with the zeros filled in, as 2026-03-20 and 09:30, which
    // slotValidation reads back.
    QTest::newRow("typed without zeros") << u"2026-3-20"_s << u"9:30"_s << u"45"_s << u"88.5"_s << QString();
}

void SemanticsTest::slotValidation()
{
    QFETCH(QString, date);
    QFETCH(QString, begin);
    QFETCH(QString, duration);
    QFETCH(QString, price);
    QFETCH(QString, msg);
    const TestClient::Reply reply = m_doctor->post(u"add_booking_schedule.php"_s, {{u"did"_s, Did},
                                                                                   {u"date"_s, date},
                                                                                   {u"begintime"_s, begin},
                                                                                   {u"duration"_s, duration},
                                                                                   {u"price"_s, price},
                                                                                   {u"remark"_s, {}}});
    // An empty `msg` means that the slot must be accepted, so the two sides have to agree in both
    // directions.
    QCOMPARE(reply.ok(), msg.isEmpty());
    if (!msg.isEmpty()) {
        QCOMPARE(reply.msg(), msg);
        return;
    }
    const QJsonObject detail =
        m_doctor->post(u"doctor_schedule_detail.php"_s, {{u"sid"_s, QString::number(reply.json[u"sid"_s].toInt())}})
            .json;
    // The expected values belong to the single accepted row; another accepted row would need
    // values of its own.
    QCOMPARE(detail[u"date"_s].toString(), u"2026-03-20"_s);
    QCOMPARE(detail[u"begintime"_s].toString(), u"09:30"_s);
    QCOMPARE(detail[u"price"_s].toDouble(), 88.5);
}

// Uploads under the client's own doctor id, because a foreign `uid` would be refused. Returns 0
// when the reply has no id, so a caller can test for success with > 0.
qint64 SemanticsTest::uploadPicture(TestClient& client)
{
    const TestClient::Reply reply =
        client.put(u"add_picture.php"_s, u"uid="_s + client.doctorId() + u"&direction=1"_s, TestMedia::jpeg());
    return reply.json[u"id"_s].toInteger();
}

// Follows a blog post through its whole life: created with pictures, listed, changed, refused a
// change of type and deleted. Later steps use the id returned by the first.
void SemanticsTest::postWithPictures()
{
    const qint64 a = uploadPicture(*m_doctor);
    const qint64 b = uploadPicture(*m_doctor);
    const qint64 c = uploadPicture(*m_doctor);
    QVERIFY(a > 0 && b > 0 && c > 0);
    // Builds the request for both scripts. `head` holds what differs: `type` for a new post, `aid`
    // for a change. A thumb of 0 means no thumbnail.
    auto post = [&](const QString& script, QList<qint64> pictures, qint64 thumb, const FormFields& head) {
        FormFields fields = head + FormFields{{u"title"_s, u"降压药的正确服用"_s},
                                              {u"content"_s, u"每天固定时间服药。"_s},
                                              {u"link"_s, {}},
                                              {u"thumb"_s, QString::number(thumb)},
                                              {u"abstract"_s, {}},
                                              {u"keyword"_s, {}}};
        // The field name is repeated for each picture, and the order of the fields is the order of
        // the pictures.
        for (qint64 id : pictures)
            fields.append({u"picturelist[]"_s, QString::number(id)});
        return m_doctor->post(script, fields);
    };
    // The order c, a, b differs from the order of upload, and the thumbnail is the last picture,
    // so neither sorting by id nor falling back to the first picture would pass.
    const TestClient::Reply added = post(u"add_article.php"_s, {c, a, b}, b, {{u"did"_s, Did}, {u"type"_s, u"1"_s}});
    QVERIFY2(added.ok(), qPrintable(added.msg()));
    const QString aid = QString::number(added.json[u"id"_s].toInteger());

    const QJsonArray blogs =
        m_doctor->list(u"doctor_article_list.php"_s,
                       {{u"did"_s, Did}, {u"cid"_s, u"1"_s}, {u"page"_s, u"1"_s}, {u"amount"_s, u"-1"_s}});
    QCOMPARE(QString::number(blogs.first()[u"id"_s].toInt()), aid); // newest first
    // A new post starts without praise.
    QCOMPARE(blogs.first()[u"good"_s].toInt(), 0);

    auto details = [&] {
        return m_doctor->post(u"doctor_article_details.php"_s, {{u"aid"_s, aid}, {u"did"_s, Did}}).json;
    };
    QJsonObject shown = details();
    // The order given by the author has to be kept. The casts are needed because ids() returns int
    // while the upload ids are 64 bits wide.
    QCOMPARE(ids(shown[u"picturelist"_s].toArray(), u"id"_s), (QList<int>{int(c), int(a), int(b)}));
    QCOMPARE(shown[u"thumbid"_s].toInteger(), b);

    // The list sent with a change replaces the old one: b and c are dropped and just a is left.
    // The thumb of 0 also removes the thumbnail b.
    QVERIFY(post(u"modify_article.php"_s, {a}, 0, {{u"did"_s, Did}, {u"aid"_s, aid}}).ok());
    shown = details();
    QCOMPARE(ids(shown[u"picturelist"_s].toArray(), u"id"_s), QList<int>{int(a)});
    QCOMPARE(shown[u"thumbid"_s].toInt(), 0);
    QCOMPARE(shown[u"thumb"_s].toString(), QString());

    // A blog post is changed without a `type` field, so sending one is refused, whatever its
    // value.
    const TestClient::Reply retyped =
        post(u"modify_article.php"_s, {}, 0, {{u"did"_s, Did}, {u"type"_s, u"3"_s}, {u"aid"_s, aid}});
    QCOMPARE(retyped.msg(), u"strict: unexpected field 'type' for modify_article.php (blog post)"_s);

    QVERIFY(m_doctor->post(u"delete_article.php"_s, {{u"aid"_s, aid}, {u"did"_s, Did}}).ok());
    QCOMPARE(m_doctor->post(u"doctor_article_details.php"_s, {{u"aid"_s, aid}, {u"did"_s, Did}}).msg(),
             u"没有找到该文章"_s);
}

void SemanticsTest::textsComeBackAsSent()
{
    // These texts begin and end with blanks or a tab, and the title has a line break inside, so
    // both trimming and joining lines would show.
    const QString title = u" 换季\n注意血压 "_s, abstract = u"\t摘要 "_s, keyword = u" 血压 "_s;
    const TestClient::Reply added = m_doctor->post(u"add_article.php"_s, {{u"did"_s, Did},
                                                                          {u"type"_s, u"1"_s},
                                                                          {u"title"_s, title},
                                                                          {u"content"_s, u"正文"_s},
                                                                          {u"link"_s, {}},
                                                                          {u"thumb"_s, u"0"_s},
                                                                          {u"abstract"_s, abstract},
                                                                          {u"keyword"_s, keyword}});
    QVERIFY2(added.ok(), qPrintable(added.msg()));
    const QJsonObject post = m_doctor
                                 ->post(u"doctor_article_details.php"_s,
                                        {{u"aid"_s, QString::number(added.json[u"id"_s].toInteger())}, {u"did"_s, Did}})
                                 .json;
    QCOMPARE(post[u"title"_s].toString(), title);
    QCOMPARE(post[u"abstract"_s].toString(), abstract);
    QCOMPARE(post[u"keyword"_s].toString(), keyword);

    // The same demand for the remark of a slot. The day is one that slotValidation does not use,
    // so the slot overlaps none added there.
    const QString remark = u"  带上\n病历 "_s;
    const TestClient::Reply slot = m_doctor->post(u"add_booking_schedule.php"_s, {{u"did"_s, Did},
                                                                                  {u"date"_s, u"2026-03-21"_s},
                                                                                  {u"begintime"_s, u"10:00"_s},
                                                                                  {u"duration"_s, u"30"_s},
                                                                                  {u"price"_s, u"50"_s},
                                                                                  {u"remark"_s, remark}});
    QVERIFY2(slot.ok(), qPrintable(slot.msg()));
    const QJsonObject detail =
        m_doctor->post(u"doctor_schedule_detail.php"_s, {{u"sid"_s, QString::number(slot.json[u"sid"_s].toInt())}})
            .json;
    QCOMPARE(detail[u"remark"_s].toString(), remark);
}

void SemanticsTest::postRefusals_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("link");
    QTest::addColumn<int>("pictures");
    QTest::addColumn<QString>("msg");
    QTest::newRow("blank title") << u"1"_s << u"   "_s << u"正文"_s << QString() << 0 << u"请填写文章标题"_s;
    QTest::newRow("blog without body or link")
        << u"1"_s << u"标题"_s << QString() << QString() << 0 << u"请填写文章内容或跳转链接"_s;
    QTest::newRow("video without address") << u"3"_s << u"标题"_s << QString() << QString() << 0 << u"请填写视频地址"_s;
    QTest::newRow("script address") << u"3"_s << u"标题"_s << QString() << u"javascript:alert(1)"_s << 0
                                    << u"链接地址须以 http:// 或 https:// 开头"_s;
    // One picture is already too many here, since pictures belong to blog posts.
    QTest::newRow("pictures on a sound post")
        << u"2"_s << u"标题"_s << QString() << u"https://a.example/x.mp3"_s << 1 << u"只有博客文章可以附带图片"_s;
    // One more than the 9 allowed.
    QTest::newRow("ten pictures") << u"1"_s << u"标题"_s << u"正文"_s << QString() << 10 << u"图片最多 9 个"_s;
    QTest::newRow("unknown kind") << u"4"_s << u"标题"_s << u"正文"_s << QString() << 0
                                  << u"文章类型只能是博客、录音或视频"_s;
}

void SemanticsTest::postRefusals()
{
    QFETCH(QString, type);
    QFETCH(QString, title);
    QFETCH(QString, content);
    QFETCH(QString, link);
    QFETCH(int, pictures);
    QFETCH(QString, msg);
    FormFields fields{{u"did"_s, Did},   {u"type"_s, type},   {u"title"_s, title}, {u"content"_s, content},
                      {u"link"_s, link}, {u"abstract"_s, {}}, {u"keyword"_s, {}}};
    // A sound post with `thumb` would be refused for that field, as postKindFields shows, and the
    // row's own mistake would not be reached.
    if (type != u"2"_s) // what the blog and video editors send without a thumbnail
        fields.append({u"thumb"_s, u"0"_s});
    // A single upload is enough: the rows are about how many pictures are named, so the same id is
    // repeated.
    const qint64 picture = pictures > 0 ? uploadPicture(*m_doctor) : 0;
    for (int i = 0; i < pictures; ++i)
        fields.append({u"picturelist[]"_s, QString::number(picture)});
    const TestClient::Reply reply = m_doctor->post(u"add_article.php"_s, fields);
    QVERIFY(!reply.ok());
    QCOMPARE(reply.msg(), msg);
    QVERIFY2(FieldNames::in(reply.msg()).isEmpty(), qPrintable(reply.msg()));
}

// A new post names its type, whatever its kind; on a change, only a video does. `thumb` goes with
// blogs and videos but not with sound posts. The rows try a missing and an unexpected field for
// several of these cases and finish each kind of request with an accepted example.
void SemanticsTest::postKindFields_data()
{
    // Which of `type` and `thumb` the editors send depends on the post's kind. Seeded
    // posts: blogs 1-4, sound posts 5-7, videos 8-9.
    QTest::addColumn<QString>("script");
    QTest::addColumn<FormFields>("head");
    QTest::addColumn<QString>("link");
    // An empty text leaves the field out, which is not the same as "0": that sends the field and
    // says there is no thumbnail.
    QTest::addColumn<QString>("thumb"); // empty: not sent
    QTest::addColumn<QString>("msg");   // empty: accepted
    const QString mp3 = u"https://a.example/x.mp3"_s;
    const QString mp4 = u"https://v.example/a.mp4"_s;
    const FormFields addBlog{{u"did"_s, Did}, {u"type"_s, u"1"_s}};
    const FormFields addSound{{u"did"_s, Did}, {u"type"_s, u"2"_s}};
    const FormFields addVideo{{u"did"_s, Did}, {u"type"_s, u"3"_s}};
    // Head of a request to change a post. `type` is added only when given, so a row can leave it
    // out or send it where it does not belong.
    auto change = [](const char* aid, const char* type = nullptr) {
        FormFields head{{u"did"_s, Did}, {u"aid"_s, QString::fromLatin1(aid)}};
        if (type)
            head.append({u"type"_s, QString::fromLatin1(type)});
        return head;
    };
    const QString add = u"add_article.php"_s;
    const QString modify = u"modify_article.php"_s;
    QTest::newRow("new blog without thumb") << add << addBlog << QString() << QString()
                                            << u"strict: missing field 'thumb' for add_article.php (blog post)"_s;
    QTest::newRow("new sound with thumb")
        << add << addSound << mp3 << u"0"_s << u"strict: unexpected field 'thumb' for add_article.php (sound post)"_s;
    QTest::newRow("new video without thumb")
        << add << addVideo << mp4 << QString() << u"strict: missing field 'thumb' for add_article.php (video post)"_s;
    QTest::newRow("new sound") << add << addSound << mp3 << QString() << QString();
    QTest::newRow("blog changed with its type")
        << modify << change("2", "1") << QString() << u"0"_s
        << u"strict: unexpected field 'type' for modify_article.php (blog post)"_s;
    QTest::newRow("sound changed with its type")
        << modify << change("5", "2") << mp3 << QString()
        << u"strict: unexpected field 'type' for modify_article.php (sound post)"_s;
    QTest::newRow("sound changed with a thumb")
        << modify << change("5") << mp3 << u"0"_s
        << u"strict: unexpected field 'thumb' for modify_article.php (sound post)"_s;
    QTest::newRow("video changed without type")
        << modify << change("8") << mp4 << u"0"_s
        << u"strict: missing field 'type' for modify_article.php (video post)"_s;
    // The field is allowed here, but its value differs from the stored type, so the refusal is
    // about the change and not about the form.
    QTest::newRow("video changed to a blog") << modify << change("8", "1") << mp4 << u"0"_s << u"不能修改文章的类型"_s;
    QTest::newRow("sound changed") << modify << change("6") << mp3 << QString() << QString();
    QTest::newRow("video changed") << modify << change("9", "3") << mp4 << u"0"_s << QString();
}

// Puts the fields together in the same order for each row, so that just the presence of `type` and
// `thumb` and their values differ.
void SemanticsTest::postKindFields()
{
    QFETCH(QString, script);
    QFETCH(FormFields, head);
    QFETCH(QString, link);
    QFETCH(QString, thumb);
    QFETCH(QString, msg);
    // A post needs content or a link. Rows without a link therefore get a body text, and rows with
    // one send empty content.
    FormFields fields =
        head +
        FormFields{{u"title"_s, u"标题"_s}, {u"content"_s, link.isEmpty() ? u"正文"_s : QString()}, {u"link"_s, link}};
    if (!thumb.isEmpty())
        fields.append({u"thumb"_s, thumb});
    fields += {{u"abstract"_s, {}}, {u"keyword"_s, {}}};
    const TestClient::Reply reply = m_doctor->post(script, fields);
    // An accepted request has the message "ok", so this line checks the text in both cases.
    QCOMPARE(reply.msg(), msg.isEmpty() ? u"ok"_s : msg);
    QCOMPARE(reply.ok(), msg.isEmpty());
}

// The refusals say "not found" and not "not yours". A deleted post gets the same text in
// postWithPictures, so the reply does not reveal that the id exists.
void SemanticsTest::foreignIds_data()
{
    // The second doctor names the first doctor's bookings, slots, posts, patients and
    // pictures, each with its own id and session.
    QTest::addColumn<QString>("script");
    QTest::addColumn<FormFields>("fields");
    QTest::addColumn<QString>("msg");
    const QString other = u"2"_s;
    // Valid values throughout, with the second doctor's own `did`, so the foreign `sid` is all
    // that can be refused.
    const FormFields slot{{u"did"_s, other},
                          {u"sid"_s, u"8"_s},
                          {u"date"_s, u"2026-03-21"_s},
                          {u"begintime"_s, u"09:00"_s},
                          {u"duration"_s, u"30"_s},
                          {u"price"_s, u"1"_s},
                          {u"remark"_s, {}}};
    // Sends no `thumb`, although the blog changes in postWithPictures do. The expected answer is
    // still that there is no such post.
    const FormFields post{{u"did"_s, other}, {u"aid"_s, u"1"_s},  {u"title"_s, u"t"_s}, {u"content"_s, u"c"_s},
                          {u"link"_s, {}},   {u"abstract"_s, {}}, {u"keyword"_s, {}}};
    // The form holds nothing but the booking's id, so the owner has to be checked against the
    // session.
    QTest::newRow("booking") << u"booking_detail.php"_s << FormFields{{u"oid"_s, u"4"_s}} << u"没有找到该预约"_s;
    QTest::newRow("symptoms") << u"booking_description.php"_s << FormFields{{u"oid"_s, u"4"_s}} << u"没有找到该预约"_s;
    QTest::newRow("memo") << u"doctor_booking_backup.php"_s << FormFields{{u"did"_s, other}, {u"oid"_s, u"4"_s}}
                          << u"没有找到该预约"_s;
    QTest::newRow("save memo") << u"save_booking_backup.php"_s
                               << FormFields{{u"did"_s, other}, {u"oid"_s, u"4"_s}, {u"content"_s, u"x"_s}}
                               << u"没有找到该预约"_s;
    QTest::newRow("slot") << u"doctor_schedule_detail.php"_s << FormFields{{u"sid"_s, u"8"_s}}
                          << u"没有找到该坐诊时段"_s;
    QTest::newRow("change slot") << u"modify_booking_schedule.php"_s << slot << u"没有找到该坐诊时段"_s;
    QTest::newRow("delete slot") << u"delete_booking_schedule.php"_s
                                 << FormFields{{u"sid"_s, u"8"_s}, {u"did"_s, other}} << u"没有找到该坐诊时段"_s;
    QTest::newRow("post") << u"doctor_article_details.php"_s << FormFields{{u"aid"_s, u"1"_s}, {u"did"_s, other}}
                          << u"没有找到该文章"_s;
    QTest::newRow("edit post") << u"modify_article.php"_s << post << u"没有找到该文章"_s;
    QTest::newRow("delete post") << u"delete_article.php"_s << FormFields{{u"aid"_s, u"1"_s}, {u"did"_s, other}}
                                 << u"没有找到该文章"_s;
    // Patient 1 exists but has no dealings with the second doctor, so neither reading the dialog
    // nor writing to it may work.
    QTest::newRow("dialog") << u"message_history.php"_s
                            << FormFields{{u"uid"_s, u"1"_s},  {u"did"_s, other},        {u"before"_s, Now},
                                          {u"page"_s, u"1"_s}, {u"direction"_s, u"1"_s}, {u"amount"_s, u"20"_s}}
                            << u"没有找到该患者"_s;
    QTest::newRow("write to a stranger") << u"add_message_text.php"_s
                                         << FormFields{{u"uid"_s, u"1"_s},
                                                       {u"did"_s, other},
                                                       {u"direction"_s, u"1"_s},
                                                       {u"text"_s, u"hi"_s}}
                                         << u"没有找到该患者"_s;
    // A valid video post except for the thumbnail, which is the first doctor's picture. Its id
    // must not be accepted just because it exists.
    QTest::newRow("another doctor's thumbnail") << u"add_article.php"_s
                                                << FormFields{{u"did"_s, other},
                                                              {u"type"_s, u"3"_s},
                                                              {u"title"_s, u"t"_s},
                                                              {u"content"_s, {}},
                                                              {u"link"_s, u"https://v.example/a.mp4"_s},
                                                              {u"thumb"_s, u"1"_s},
                                                              {u"abstract"_s, {}},
                                                              {u"keyword"_s, {}}}
                                                << u"缩略图不存在，请重新上传"_s;
}

void SemanticsTest::foreignIds()
{
    QFETCH(QString, script);
    QFETCH(FormFields, fields);
    QFETCH(QString, msg);
    // The history script is sent `rand` in its query, as in history(); the others get an empty
    // query.
    const TestClient::Reply reply =
        m_other->post(script, fields, script == u"message_history.php"_s ? u"rand=0.1"_s : QString());
    QVERIFY(!reply.ok());
    QCOMPARE(reply.msg(), msg);
    // Untouched for their owner.
    QVERIFY(m_doctor->post(u"doctor_article_details.php"_s, {{u"aid"_s, u"1"_s}, {u"did"_s, Did}}).ok());
    // Post 1 and slot 8 are what the delete rows name, so a deletion that went through despite the
    // refusal would fail here.
    QVERIFY(m_doctor->post(u"doctor_schedule_detail.php"_s, {{u"sid"_s, u"8"_s}}).ok());
}

void SemanticsTest::simulatedMedia_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("contentType");
    QTest::newRow("picture") << u"--picture"_s << 2 << QByteArray("image/jpeg");
    QTest::newRow("voice") << u"--voice"_s << 3 << QByteArray("audio/mpeg");
}

// Creates a patient's message from the command line and follows it through the dialog, the served
// file and the list of who wrote.
void SemanticsTest::simulatedMedia()
{
    QFETCH(QString, option);
    QFETCH(int, type);
    QFETCH(QByteArray, contentType);
    // Patient 6 has a booking but has never written: the new message is the dialog's only one.
    const QString patient = u"6"_s;
    // The second row finds the message of the first one still there, so the ids are recorded and
    // the list is expected to grow by one.
    const QList<int> before = ids(history(patient, u"after"_s, Now, 1, -1), u"id"_s);
    QString output;
    QCOMPARE(
        m_server.runCommand({u"simulate"_s, u"message"_s, u"--patient"_s, patient, option, u"--now"_s, Now}, &output),
        0);
    // mid(2) drops the two dashes: "--voice" has to show up as "voice message" in the output.
    QVERIFY2(output.contains(option.mid(2) + u" message"_s), qPrintable(output));

    const QJsonArray rows = history(patient, u"after"_s, Now, 1, -1);
    QCOMPARE(rows.size(), before.size() + 1);
    const QJsonObject newest = rows.first().toObject();
    // The first row of the list must be a new id and not one of the messages from before.
    QVERIFY(!before.contains(newest[u"id"_s].toString().toInt()));
    QCOMPARE(newest[u"type"_s].toInt(), type);
    QCOMPARE(newest[u"from"_s].toBool(), false);
    // The time comes from --now, which is what lets the "after" anchor at Now find the message.
    QCOMPARE(newest[u"datetime"_s].toString(), Now);
    const TestClient::Reply served = m_doctor->get(newest[u"content"_s].toString().mid(m_server.base().size()));
    QCOMPARE(served.status, 200);
    QCOMPARE(served.header("content-type"), contentType);
    // A floor that an empty or tiny file would not reach; the exact size does not matter.
    QVERIFY(served.body.size() > 1000);
    // The app's list of who wrote now holds the patient.
    QVERIFY(ids(m_doctor->list(u"doctor_message.php"_s, {{u"did"_s, Did}, {u"amount"_s, u"-1"_s}}), u"uid"_s)
                .contains(patient.toInt()));
}

void SemanticsTest::simulatedPraise()
{
    // Reads the praise from the list of blog posts. -1 means that the post is not in the list,
    // which the check below tells apart from a post with no praise yet.
    auto praiseOf = [&](int post) {
        for (const QJsonValue& row :
             m_doctor->list(u"doctor_article_list.php"_s,
                            {{u"did"_s, Did}, {u"cid"_s, u"1"_s}, {u"page"_s, u"1"_s}, {u"amount"_s, u"-1"_s}}))
            if (row[u"id"_s].toInt() == post)
                return row[u"good"_s].toInt();
        return -1;
    };
    const int before = praiseOf(3);
    QVERIFY(before >= 0);
    QString output;
    QCOMPARE(m_server.runCommand({u"simulate"_s, u"praise"_s, u"--post"_s, u"3"_s}, &output), 0);
    // The command reports the new total: starting from 4, it would print "post 3 praised, now 5".
    QCOMPARE(output.trimmed(), u"post 3 praised, now %1"_s.arg(before + 1));
    // Asked again over HTTP: the running server must show what the command changed, without a
    // restart.
    QCOMPARE(praiseOf(3), before + 1);
}

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    SemanticsTest test;
    // The result of qExec becomes the exit code, so a failed test makes the program end with a
    // non-zero value.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_semantics.moc"
