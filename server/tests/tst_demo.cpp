// The demo clinic a newcomer walks through: what each screen needs to show its
// cases (many pictures, every bubble kind, paging, dates or none, unread, the
// three post kinds) is in the seeded data.
#include "TestServer.h"

#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QSet>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Asks the server for the screens' data over the same scripts and counts the cases found in the
// replies. Most tests share m_server and the doctor signed in by initTestCase(); the question test
// uses a client that never logs in, and bookingsMadeToday() starts a server of its own for each
// row. Lists are read first and their ids lead to the details, so few numbers are fixed here.
// Exact counts pin the seed, while "at least" checks leave room for more data.
const QString Did = u"1"_s;
const QString Now = QString::fromLatin1(TestServer::Now);

} // namespace

class DemoTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void bookingWithManyPictures();
    void dialogOfEveryKind();
    void consultingPatients();
    void bookingsMadeToday_data();
    void bookingsMadeToday();
    void questionSquare();
    void columnPosts_data();
    void columnPosts();

private:
    // Fetches and decodes a picture by its absolute address. Gives a null image if it is not
    // served with status 200 or is no JPEG.
    QImage picture(const QString& url);

    // Declared before the client, so it is destroyed after it.
    TestServer m_server;
    std::unique_ptr<TestClient> m_doctor;
};

void DemoTest::initTestCase()
{
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
    m_doctor = std::make_unique<TestClient>(m_server);
    QVERIFY(m_doctor->login());
}

QImage DemoTest::picture(const QString& url)
{
    // get() wants a path, so the server's base is cut off the front: with a base of 21 characters
    // the text from index 21 on remains, beginning with the slash. The address must therefore lie
    // on this server.
    const TestClient::Reply served = m_doctor->get(url.mid(m_server.base().size()));
    return served.status == 200 ? QImage::fromData(served.body, "JPEG") : QImage();
}

// Looks through the bookings with status 1 for the one that has exactly 8 pictures, and decodes
// them all.
void DemoTest::bookingWithManyPictures()
{
    int found = 0;
    for (const QJsonValue& row :
         m_doctor->list(u"doctor_booking_search.php"_s,
                        {{u"did"_s, Did}, {u"status"_s, u"1"_s}, {u"page"_s, u"1"_s}, {u"amount"_s, u"-1"_s}})) {
        const QJsonArray pictures =
            m_doctor->post(u"booking_description.php"_s, {{u"oid"_s, QString::number(row[u"oid"_s].toInt())}})
                .json[u"picturelist"_s]
                .toArray();
        if (pictures.size() != 8)
            continue;
        ++found;
        int portraits = 0;
        for (const QJsonValue& entry : pictures) {
            const QImage image = picture(entry[u"url"_s].toString());
            QVERIFY(!image.isNull());
            // Taller than wide counts as a portrait, so a square picture does not.
            portraits += image.height() > image.width() ? 1 : 0;
        }
        QCOMPARE(portraits, 1);
    }
    // Also guards the loop: if no booking had 8 pictures, nothing inside would have been checked.
    QCOMPARE(found, 1);
}

void DemoTest::dialogOfEveryKind()
{
    // Paging 20/20/8/empty is the message script's (semantics test); here: the kinds.
    const QJsonArray rows = m_doctor->messagesBefore(u"1"_s, Now);
    QCOMPARE(rows.size(), 48);
    // Two senders and three types make six pairs, and the loop at the end asks for all of them.
    QSet<std::pair<bool, int>> kinds; // (from the doctor, type)
    for (const QJsonValue& row : rows) {
        const int type = row[u"type"_s].toInt();
        kinds.insert({row[u"from"_s].toBool(), type});
        const QString content = row[u"content"_s].toString();
        QVERIFY(!content.trimmed().isEmpty());
        // For types 2 and 3 the content is an address, so the file behind it is fetched as well: a
        // picture must decode, a recording must be served as audio/mpeg.
        if (type == 2)
            QVERIFY(!picture(content).isNull());
        if (type == 3)
            QCOMPARE(m_doctor->get(content.mid(m_server.base().size())).header("content-type"),
                     QByteArray("audio/mpeg"));
    }
    // A failure prints the missing pair: "1 2" means from the doctor, type 2.
    for (bool fromDoctor : {false, true})
        for (int type : {1, 2, 3})
            QVERIFY2(kinds.contains({fromDoctor, type}), qPrintable(u"%1 %2"_s.arg(fromDoctor).arg(type)));
}

// Sorts the patients by which of the two dates they have. One with just a next date would fall
// into none of the three counters.
void DemoTest::consultingPatients()
{
    int both = 0, lastOnly = 0, none = 0, unread = 0, read = 0;
    for (const QJsonValue& row : m_doctor->list(u"doctor_message.php"_s, {{u"did"_s, Did}, {u"amount"_s, u"-1"_s}})) {
        const bool last = !row[u"lasttime"_s].toString().isEmpty();
        const bool next = !row[u"nexttime"_s].toString().isEmpty();
        both += last && next ? 1 : 0;
        lastOnly += last && !next ? 1 : 0;
        none += !last && !next ? 1 : 0;
        (row[u"isnew"_s].toBool() ? unread : read) += 1;
        for (const QString& member : {u"lasttime"_s, u"nexttime"_s}) {
            const QString at = row[member].toString();
            // In "2026-03-10 10:00:00" the first blank is at index 10, right behind the date. An
            // empty text stands for no date and is allowed.
            QVERIFY2(at.isEmpty() || at.indexOf(u' ') == 10, qPrintable(at)); // the date before the first blank
        }
    }
    QVERIFY(both >= 1);
    QVERIFY(lastOnly >= 1);
    QVERIFY(none >= 1);
    QVERIFY(unread >= 2);
    QVERIFY(read >= 1);
}

void DemoTest::bookingsMadeToday_data()
{
    QTest::addColumn<QString>("now");
    QTest::newRow("in the morning") << u"2026-03-10 10:00:00"_s;
    // Seeded minutes after midnight, "made today" would otherwise fall on the day before.
    QTest::newRow("just after midnight") << u"2026-03-10 00:10:00"_s;
}

// The clock is a start option, so each row needs a server of its own. Both times must give the
// same three new bookings.
void DemoTest::bookingsMadeToday()
{
    QFETCH(QString, now);
    TestServer server({u"--seed"_s, u"--now"_s, now});
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    TestClient doctor(server);
    QVERIFY(doctor.login());
    const QJsonObject counts = doctor.post(u"doctor_notification.php"_s, {{u"did"_s, Did}}).json;
    // Going through QVariant reads 3 as well as "3"; toInt() on the JSON value would give 0 for
    // the text.
    QCOMPARE(counts[u"newbooking"_s].toVariant().toInt(), 3);
}

void DemoTest::questionSquare()
{
    // Never signed in: tabs, questions and details have to be readable without a session.
    TestClient visitor(m_server);
    const QJsonArray tabs = visitor.list(u"tab_list.php"_s, {});
    QCOMPARE(tabs.size(), 3);
    QCOMPARE(tabs[0][u"tabname"_s].toString(), u"高血压"_s);
    const QJsonArray questions =
        visitor.list(u"question_list.php"_s, {{u"uid"_s, {}},
                                              {u"doctorid"_s, {}},
                                              {u"tabid"_s, tabs[0][u"id"_s].toVariant().toString()},
                                              {u"page"_s, u"1"_s},
                                              {u"amount"_s, u"-1"_s}});
    QCOMPARE(questions.size(), 48);
    QSet<int> pictureCounts;
    int unanswered = 0, doctorAndPatient = 0;
    for (const QJsonValue& question : questions) {
        const QJsonObject detail = visitor
                                       .post(u"question_details.php"_s,
                                             {{u"id"_s, QString::number(question[u"qid"_s].toInt())}, {u"uid"_s, {}}})
                                       .json;
        pictureCounts.insert(int(detail[u"picturelist"_s].toArray().size()));
        // A set of the kinds of answerer, so its size tells the case: 0 is unanswered, 1 is one
        // side only, 2 is doctor and patient both.
        QSet<bool> answerers;
        for (const QJsonValue& answer : detail[u"answerlist"_s].toArray())
            answerers.insert(answer[u"isdoctor"_s].toBool());
        unanswered += answerers.isEmpty() ? 1 : 0;
        doctorAndPatient += answerers.size() == 2 ? 1 : 0;
    }
    QVERIFY(pictureCounts.contains(0));
    QVERIFY(pictureCounts.contains(1));
    QVERIFY(std::any_of(pictureCounts.begin(), pictureCounts.end(), [](int n) { return n > 1; }));
    QVERIFY(unanswered >= 1);
    QVERIFY(doctorAndPatient >= 1);
}

void DemoTest::columnPosts_data()
{
    QTest::addColumn<int>("cid");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("thumbs");
    // Expects exact counts per column. `thumbs` holds for the whole column: either each post has a
    // thumbnail or none has.
    QTest::addColumn<bool>("sharedDay"); // two posts on one day
    QTest::newRow("blogs") << 1 << 4 << true << true;
    QTest::newRow("sound posts") << 2 << 3 << false << false;
    QTest::newRow("videos") << 3 << 2 << true << false;
}

void DemoTest::columnPosts()
{
    QFETCH(int, cid);
    QFETCH(int, count);
    QFETCH(bool, thumbs);
    QFETCH(bool, sharedDay);
    const QJsonArray posts = m_doctor->list(
        u"doctor_article_list.php"_s,
        {{u"did"_s, Did}, {u"cid"_s, QString::number(cid)}, {u"page"_s, u"1"_s}, {u"amount"_s, u"-1"_s}});
    QCOMPARE(posts.size(), count);
    QSet<QString> days;
    for (const QJsonValue& post : posts) {
        QCOMPARE(!post[u"thumb"_s].toString().isEmpty(), thumbs);
        days.insert(post[u"datetime"_s].toString().section(u' ', 0, 0));
    }
    // Equal days fall together in the set: four blogs on three days give 3 < 4, true, while two
    // videos on two days give 2 < 2, false.
    QCOMPARE(days.size() < posts.size(), sharedDay);
}

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    DemoTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_demo.moc"
