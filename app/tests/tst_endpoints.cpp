/*
 * Runs the app's endpoint calls against a data server process and checks both directions: the
 * request as the server journalled it, and the reply as the JSON the transport received. Setup
 * starts the server, signs in, looks up ids in the seeded data and uploads media, and the table
 * rows built afterwards depend on what it found. A call passes through roundTrip and replyOf,
 * which turn the callback style into a result the test can wait for. The tests share one server
 * and some of them change its data, so their order matters: deletions close the big table, and the
 * last test stops the server.
 */
#include "AppFixture.h"
#include "DataServerProcess.h"

#include "display/Label.h"
#include "loading/LoadingInfoMC.h"
#include "static/CommonInfoBall.h"
#include "static/GlobalConstant.h"
#include "static/net/BookingEndpoints.h"
#include "static/net/ColumnEndpoints.h"
#include "static/net/ConsultEndpoints.h"
#include "static/net/DialogEndpoints.h"
#include "static/net/Endpoints.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

#include <optional>

using Pairs = DataServerProcess::Pairs;
using Fail = GetNetData::Fail;

// The success callback of any endpoint, whatever its reply type: the test reads
// the reply as the transport received it.
struct Landed {
    // Takes no argument because the decoded reply is dropped. The templated call operator below
    // accepts any reply type, so one Landed converts to the success callback of every endpoint
    // used here.
    std::function<void()> run;
    template <class Reply> void operator()(const Reply&) const { run(); }
};
using Ok = Landed;
using Call = std::function<void(Lifetime, Ok, Fail)>;
using Kind = ColumnEndpoints::PostKind;
// The test tables keep calls and pair lists as columns, and Qt Test stores and fetches column
// values by their meta type.
Q_DECLARE_METATYPE(Call)
Q_DECLARE_METATYPE(Pairs)

namespace {

// Encodes a small one-colour picture in memory, so the upload rows need no image file on disk. The
// buffer has to be open for writing before the image can be saved into it.
QByteArray jpegBytes()
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 80);
    return buffer.data();
}

// Silent MPEG-1 Layer III frames, 128 kbit/s at 44.1 kHz.
QByteArray mp3Bytes()
{
    // The length follows from the bit rate: 144 * 128000 / 44100 is 417.9, and a frame without
    // padding drops the fraction. Each header must sit exactly 417 bytes after the one before it,
    // or a parser would lose the next frame. The eight frames make 3336 bytes.
    QByteArray frame(417, '\0');
    frame[0] = char(0xFF);
    frame[1] = char(0xFB);
    frame[2] = char(0x90);
    frame[3] = char(0x64);
    return frame.repeated(8);
}

// Ids are held as numbers but travel as form text, so the expected fields are built through this.
QString text(qint64 n)
{
    return QString::number(n);
}

// The reply of one request: set when `ok` ran; `finished` once either callback ran.
struct Outcome {
    bool finished = false;
    std::optional<QJsonObject> reply;
};

// "name": the reply has the member. "list[].name": `list` is a non-empty array whose
// every element has the member.
QString missingMember(const QJsonObject& reply, const QString& wanted)
{
    // For "resultlist[].oid" the marker is found at index 10: left(10) gives the list name
    // "resultlist" and mid(13) gives the member "oid". Without the marker the index is -1 and the
    // whole text is taken as a top-level member.
    const qsizetype split = wanted.indexOf(QStringLiteral("[]."));
    if (split < 0)
        return reply.contains(wanted) ? QString() : wanted;
    // A missing list, or a value that is not an array, also becomes an empty array here. It is
    // reported as empty rather than passing because there were no rows to check.
    const QJsonArray rows = reply.value(wanted.left(split)).toArray();
    if (rows.isEmpty())
        return wanted.left(split) + QStringLiteral(" (empty)");
    const QString member = wanted.mid(split + 3);
    // Only the presence of the key counts, so a member whose value is null or an empty string
    // passes.
    for (const QJsonValue& row : rows)
        if (!row.toObject().contains(member))
            return wanted;
    // An empty string means nothing is missing; the other returns name what was not found, for the
    // failure message.
    return {};
}

// Pairs as one readable line, so a difference shows where it is.
QString shown(const Pairs& pairs)
{
    // Keeps the order and any repeated names, so comparing two of these lines also compares the
    // order of the fields. Two "picturelist[]" entries show up as two parts.
    QStringList parts;
    for (const auto& [name, value] : pairs)
        parts.append(name + QLatin1Char('=') + value);
    return parts.join(QLatin1Char('&'));
}

// The voice upload's callback that keeps what it reported in `done`.
ReplyOk<ColumnReplies::StoredVoice> reportInto(const std::shared_ptr<std::optional<QPair<bool, QString>>>& done)
{
    // The shared pointer is captured by value, so the callback still has somewhere to write if it
    // arrives after a test function has given up waiting and returned.
    return [done](const ColumnReplies::StoredVoice& voice) { *done = qMakePair(voice.stored, voice.url); };
}

// Accepts an id sent either as a JSON number or as a string of digits: 12 and "12" both give 12. A
// missing value or text that is not a number gives 0, which the callers treat as no id.
qint64 idOf(const QJsonValue& value)
{
    return value.isString() ? value.toString().toLongLong() : value.toInteger();
}

} // namespace

// Qt Test runs the private slots of one object in the order they are declared: initTestCase once,
// then for each test its _data function once, and init before every row. The ids found at the
// start are therefore known when the tables are built, and a change made by one row is visible to
// the rows after it.
class TestEndpoints : public QObject {
    Q_OBJECT

    struct Row {
        // The rows name their members with designated initialisers, which must follow the
        // declaration order of this struct. The members with default values stand last or may be
        // skipped, so a typical row states only what differs from a POST with an overlay and no
        // query.
        const char* name;
        Call call;
        QString script;
        Pairs fields;
        QStringList members;
        // Whether a loading overlay is expected on the stage while the request is under way.
        bool overlay = true;
        QString method = QStringLiteral("POST");
        Pairs query;
        bool random = false; // the query is "rand" alone, a number in [0, 1)
    };

    // Created in initTestCase rather than with the test object, and released in cleanupTestCase
    // after the server has stopped.
    std::unique_ptr<AppFixture> m_app;
    DataServerProcess m_server;

    // The patient id is kept as text because the dialog endpoints are called with it in that form;
    // the numeric ids below go to their endpoints as numbers.
    QString m_did, m_patient, m_voiceUrl;
    // Zero stands for "not found" in all of these ids, and findSeededIds and uploadMedia fail the
    // setup if one of them is still zero afterwards.
    qint64 m_oid = 0, m_sid = 0, m_tab = 0, m_qid = 0, m_picture1 = 0, m_picture2 = 0;
    qint64 m_blog = 0, m_sound = 0, m_video = 0;
    // The moment a dialog is taken to have been opened; the row for older messages asks for what
    // came before it.
    QDateTime m_opened;

    // Sends and waits for the outcome; a request the server never answers is ended by its time-out.
    std::shared_ptr<Outcome> roundTrip(const Call& call)
    {
        // Both objects are shared with the callbacks by value, because a late answer may arrive
        // when this function has already returned.
        auto outcome = std::make_shared<Outcome>();
        auto body = std::make_shared<QByteArray>();
        // Keeps the raw reply text. The success callback parses it, so the watcher has to run
        // before that callback does; otherwise the parsed object would be empty and every expected
        // member would be reported as missing.
        m_app->http().watchNext([body](const QByteArray& text) { *body = text; });
        // A successful call sets `reply` even when the text is not a JSON object, in which case
        // the object is empty. The failure callback leaves it unset, and that is how the callers
        // tell a refusal from an answer.
        call(this, Landed{[outcome, body] {
                 outcome->reply = QJsonDocument::fromJson(*body).object();
                 outcome->finished = true;
             }},
             [outcome] { outcome->finished = true; });
        // The transfer starts inside `call`.
        m_app->http().watchNext({});
        // If no callback ran during the wait, the app's clock is moved on by the full request
        // time-out. The pending request then ends through its own failure path, and `reply` stays
        // unset.
        if (!AppFixture::waitFor([&] { return outcome->finished; }))
            m_app->clock().advance(GetNetData::TIMEOUT_MS);
        return outcome;
    }

    static QString toastText()
    {
        // The toast pointer is null while no toast is up, so that case reads as an empty text.
        return GlobalConstant::myComInfoBall ? GlobalConstant::myComInfoBall->infoTxt->text() : QString();
    }

    // Counts the loading overlays that are direct children of the stage. The cast gives null for
    // nodes of another type, so these add 0.
    int overlays() const
    {
        int n = 0;
        for (Node* child : m_app->stage()->children())
            n += qobject_cast<LoadingInfoMC*>(child) ? 1 : 0;
        return n;
    }

    // The reply of `call`, or nullopt with the server's refusal in `why`.
    std::optional<QJsonObject> replyOf(const Call& call, QString* why = nullptr)
    {
        const auto outcome = roundTrip(call);
        // The refusal text is read from the toast, so this must come before the clock is advanced,
        // which lets the toast run out.
        if (why)
            *why = outcome->reply ? QString() : QStringLiteral("refused: ") + toastText();
        // Moves the clock 100 ms past the default life of a toast, so that a message raised by
        // this call is not still up when the next one is checked.
        m_app->clock().advance(CommonInfoBall::DEFAULT_SECONDS * 1000 + 100);
        return outcome->reply;
    }

    // The id member of the first row of a list reply that `accept`s, 0 when there is none.
    qint64 firstRowId(const Call& call, const QString& member,
                      const std::function<bool(const QJsonObject&)>& accept = {})
    {
        // A refused call is handled like an empty list: the loop has nothing to visit and the
        // result is 0. The same happens when no row is accepted.
        const auto reply = replyOf(call);
        for (const QJsonValue& row : reply ? reply->value(QStringLiteral("resultlist")).toArray() : QJsonArray())
            if (!accept || accept(row.toObject()))
                return idOf(row.toObject().value(member));
        return 0;
    }

    static void addRow(const Row& row)
    {
        // The values go in by position, so this order must match the addColumn calls of the _data
        // function: call, script, method, query, random, fields, overlay, members. It differs from
        // the order of the members in Row.
        QTest::newRow(row.name) << row.call << row.script << row.method << row.query << row.random << row.fields
                                << row.overlay << row.members;
    }

    void signIn()
    {
        // With a source set, the login would carry an extra field, so the sign-in starts without
        // one.
        GlobalConstant::mySource = QString();
        const auto reply = replyOf([](Lifetime life, Ok ok, Fail fail) {
            Endpoints::doctorLogin(DataServerProcess::demoUser(), DataServerProcess::demoPassword(), life, ok, fail);
        });
        QVERIFY2(reply, "the demo doctor could not sign in");
        // Going through a variant accepts the id as a string or as a number.
        m_did = reply->value(QStringLiteral("uuid")).toVariant().toString();
        QVERIFY(!m_did.isEmpty());
        // The endpoints take the doctor's id from this global, not from an argument, so it has to
        // be set before any call that sends `did`.
        GlobalConstant::myDoctorID = m_did;
    }

    // Asks the server's own lists for ids to work on, so the rows do not depend on fixed numbers.
    // The sign-in must have run, and the tab must be found before the question, because the
    // question list is asked for by tab.
    void findSeededIds()
    {
        using B = BookingEndpoints;
        using C = ConsultEndpoints;
        using P = ColumnEndpoints;
        m_oid = firstRowId([](Lifetime life, Ok ok, Fail fail) { B::untreatedBookings(life, ok, fail); },
                           QStringLiteral("oid"));
        // A slot nobody booked: only such a slot may be changed and deleted.
        m_sid =
            firstRowId([](Lifetime life, Ok ok, Fail fail) { B::scheduleList(life, ok, fail); }, QStringLiteral("sid"),
                       [](const QJsonObject& row) { return idOf(row.value(QStringLiteral("bid"))) <= 0; });
        m_tab = firstRowId([](Lifetime life, Ok ok, Fail fail) { C::tabList(life, ok, fail); }, QStringLiteral("id"));
        m_qid = firstRowId([tab = m_tab](Lifetime life, Ok ok, Fail fail) { C::questionList(tab, 1, life, ok, fail); },
                           QStringLiteral("qid"));
        // The number found is turned into text at once, so "no patient" becomes "0" and not an
        // empty string. The check below compares with "0" for that reason.
        m_patient = text(firstRowId([](Lifetime life, Ok ok, Fail fail) { C::doctorMessage(life, ok, fail); },
                                    QStringLiteral("uid")));
        m_blog = firstRowId([](Lifetime life, Ok ok, Fail fail) { P::articleList(Kind::Blog, life, ok, fail); },
                            QStringLiteral("id"));
        m_sound = firstRowId([](Lifetime life, Ok ok, Fail fail) { P::articleList(Kind::Sound, life, ok, fail); },
                             QStringLiteral("id"));
        m_video = firstRowId([](Lifetime life, Ok ok, Fail fail) { P::articleList(Kind::Video, life, ok, fail); },
                             QStringLiteral("id"));
        QVERIFY2(m_oid && m_sid && m_tab && m_qid && m_patient != "0" && m_blog && m_sound && m_video,
                 "the seeded data lacks a booking, slot, tab, question, patient or post of each kind");
    }

    void uploadMedia()
    {
        // Gives 0 when the upload is refused, so the check below covers a failed upload as well as
        // two uploads with the same id.
        const auto picture = [this] {
            const auto reply = replyOf(
                [](Lifetime life, Ok ok, Fail fail) { ColumnEndpoints::addPicture(jpegBytes(), life, ok, fail); });
            return reply ? idOf(reply->value(QStringLiteral("id"))) : 0;
        };
        m_picture1 = picture();
        m_picture2 = picture();
        // The two ids must differ, or the article rows could not tell the thumbnail from the other
        // picture, nor show that the list keeps its order.
        QVERIFY(m_picture1 && m_picture2 && m_picture1 != m_picture2);

        // The voice upload has a single callback for success and failure, so it does not go
        // through roundTrip. The outer optional says that the callback ran; an empty string inside
        // it says that nothing was stored.
        auto done = std::make_shared<std::optional<QString>>();
        ColumnEndpoints::uploadVoice(mp3Bytes(), this, [done](const ColumnReplies::StoredVoice& voice) {
            *done = voice.stored ? voice.url : QString();
        });
        QVERIFY(AppFixture::waitFor([done] { return done->has_value(); }));
        m_voiceUrl = **done;
        QVERIFY(!m_voiceUrl.isEmpty());
    }

    void addStartRows()
    {
        addRow({.name = "loadopenning_doctor.php",
                .call = [](Lifetime life, Ok ok, Fail fail) { Endpoints::opening(life, ok, fail); },
                .script = "loadopenning_doctor.php",
                .members = {"isload", "server_notification", "agreementurl", "contacturl", "androidsource", "iossource",
                            "version_android", "version_ios", "apk", "ipa"},
                .random = true});
        // The expected fields contain no `source`, which holds because init clears it before each
        // row.
        addRow({.name = "doctor_login.php",
                .call =
                    [](Lifetime life, Ok ok, Fail fail) {
                        Endpoints::doctorLogin(DataServerProcess::demoUser(), DataServerProcess::demoPassword(), life,
                                               ok, fail);
                    },
                .script = "doctor_login.php",
                // The journal masks passwords; the reply's uuid shows the right one went out.
                .fields = {{"user", DataServerProcess::demoUser()},
                           {"password", "***"},
                           {"version", "1.1.4"},
                           {"os", "Android"},
                           {"channel", GlobalConstant::myMarket}},
                .members = {"uuid"}});
        // An empty `uid` is expected as a field with no value, not as a field left out: the
        // comparison would show a missing "uid=" as a difference.
        addRow({.name = "doctor_info.php",
                .call = [](Lifetime life, Ok ok, Fail fail) { Endpoints::doctorInfo(life, ok, fail); },
                .script = "doctor_info.php",
                .fields = {{"uid", ""}, {"did", m_did}},
                .members = {"photo", "name", "title", "hospital", "department", "focuscount", "readcount_blog",
                            "readcount_voice", "readcount_video"}});
        addRow({.name = "doctor_notification.php",
                .call =
                    [](Lifetime life, Ok ok, Fail fail) {
                        Endpoints::doctorNotification(Endpoints::NotificationFrom::Footer, life, ok, fail);
                    },
                .script = "doctor_notification.php",
                .fields = {{"did", m_did}},
                .members = {"newmessage", "newbooking", "queuedbooking", "newwarning", "warningurl"},
                .overlay = false});
        addRow({.name = "doctor_ranking.php",
                .call = [](Lifetime life, Ok ok, Fail fail) { Endpoints::doctorRanking(life, ok, fail); },
                .script = "doctor_ranking.php",
                .fields = {{"did", m_did}},
                .members = {"strscore", "rank"},
                .overlay = false});
    }

    void addBookingRows()
    {
        using B = BookingEndpoints;
        // The remark holds an ampersand and a plus sign on purpose. Sent unencoded in a form body,
        // the first would start a new field and the second would be read as a space, so the
        // journalled text would differ.
        const B::ScheduleFields slot{"2027-01-05", "14:30", "30", "50", "午后 & 加号+"};
        // The empty remark shows that a change still sends the field, so the expected body ends in
        // "remark=".
        const B::ScheduleFields moved{"2027-01-06", "09:00", "45", "80", ""};
        // Adding and changing a slot share these five fields in this order. Only what stands in
        // front differs: `did` when adding, `did` and `sid` when changing.
        const auto slotPairs = [](const B::ScheduleFields& s) {
            return Pairs{{"date", s.date},
                         {"begintime", s.begintime},
                         {"duration", s.duration},
                         {"price", s.price},
                         {"remark", s.remark}};
        };
        const qint64 oid = m_oid;
        const qint64 sid = m_sid;
        addRow({.name = "doctor_booking_search.php",
                .call = [](Lifetime life, Ok ok, Fail fail) { B::untreatedBookings(life, ok, fail); },
                .script = "doctor_booking_search.php",
                .fields = {{"did", m_did}, {"status", "1"}, {"page", "1"}, {"amount", "-1"}},
                .members = {"resultlist[].oid", "resultlist[].datetime", "resultlist[].endtime", "resultlist[].price",
                            "resultlist[].username"}});
        addRow({.name = "doctor_schedule_list.php",
                .call = [](Lifetime life, Ok ok, Fail fail) { B::scheduleList(life, ok, fail); },
                .script = "doctor_schedule_list.php",
                .fields = {{"did", m_did}, {"amount", "-1"}},
                .members = {"resultlist[].bid", "resultlist[].sid", "resultlist[].schedule", "resultlist[].price",
                            "resultlist[].name", "resultlist[].status", "resultlist[].date"}});
        addRow({.name = "booking_detail.php",
                .call = [oid](Lifetime life, Ok ok, Fail fail) { B::bookingDetail(oid, life, ok, fail); },
                .script = "booking_detail.php",
                .fields = {{"oid", text(oid)}},
                .members = {"did", "uid", "statuscode", "datetime", "duration", "price", "remark", "username"}});
        addRow({.name = "booking_description.php",
                .call = [oid](Lifetime life, Ok ok, Fail fail) { B::bookingDescription(oid, life, ok, fail); },
                .script = "booking_description.php",
                .fields = {{"oid", text(oid)}},
                .members = {"content", "picturelist[].url", "picturelist[].pid"}});
        // Stands before the row that reads the note of the same booking back, so the reading row
        // runs on a booking whose note has been saved.
        addRow({.name = "save_booking_backup.php",
                .call = [oid](Lifetime life, Ok ok,
                              Fail fail) { B::saveBookingBackup(oid, "空腹 & 带化验单+", life, ok, fail); },
                .script = "save_booking_backup.php",
                .fields = {{"did", m_did}, {"oid", text(oid)}, {"content", "空腹 & 带化验单+"}}});
        addRow({.name = "doctor_booking_backup.php",
                .call = [oid](Lifetime life, Ok ok, Fail fail) { B::bookingBackup(oid, life, ok, fail); },
                .script = "doctor_booking_backup.php",
                .fields = {{"did", m_did}, {"oid", text(oid)}},
                .members = {"content"}});
        addRow({.name = "add_booking_schedule.php",
                .call = [slot](Lifetime life, Ok ok, Fail fail) { B::addSchedule(slot, life, ok, fail); },
                .script = "add_booking_schedule.php",
                .fields = Pairs{{"did", m_did}} + slotPairs(slot)});
        addRow({.name = "doctor_schedule_detail.php",
                .call = [sid](Lifetime life, Ok ok, Fail fail) { B::scheduleDetail(sid, life, ok, fail); },
                .script = "doctor_schedule_detail.php",
                .fields = {{"sid", text(sid)}},
                .members = {"date", "begintime", "duration", "price", "remark", "bid"}});
        // Changes the free slot found during setup, which the last rows of the table delete.
        addRow(
            {.name = "modify_booking_schedule.php",
             .call = [sid, moved](Lifetime life, Ok ok, Fail fail) { B::modifySchedule(sid, moved, life, ok, fail); },
             .script = "modify_booking_schedule.php",
             .fields = Pairs{{"did", m_did}, {"sid", text(sid)}} + slotPairs(moved)});
    }

    void addConsultRows()
    {
        using C = ConsultEndpoints;
        const qint64 tab = m_tab;
        const qint64 qid = m_qid;
        addRow({.name = "doctor_message.php",
                .call = [](Lifetime life, Ok ok, Fail fail) { C::doctorMessage(life, ok, fail); },
                .script = "doctor_message.php",
                .fields = {{"did", m_did}, {"amount", "-1"}},
                .members = {"resultlist[].uid", "resultlist[].name", "resultlist[].photo", "resultlist[].lasttime",
                            "resultlist[].nexttime", "resultlist[].isnew"}});
        addRow({.name = "tab_list.php",
                .call = [](Lifetime life, Ok ok, Fail fail) { C::tabList(life, ok, fail); },
                .script = "tab_list.php",
                .members = {"resultlist[].tabname", "resultlist[].id"}});
        addRow({.name = "question_list.php",
                .call = [tab](Lifetime life, Ok ok, Fail fail) { C::questionList(tab, 1, life, ok, fail); },
                .script = "question_list.php",
                .fields = {{"uid", ""}, {"doctorid", ""}, {"tabid", text(tab)}, {"page", "1"}, {"amount", "20"}},
                .members = {"resultlist[].qid", "resultlist[].title", "resultlist[].datetime"},
                .overlay = false});
        // Answers the same question that the next row reads. That row expects a filled
        // `answerlist`, and an empty one would count as missing.
        addRow({.name = "doctor_question_answer.php",
                .call = [qid](Lifetime life, Ok ok,
                              Fail fail) { C::answerQuestion(qid, "多喝水 & 按时服药", life, ok, fail); },
                .script = "doctor_question_answer.php",
                .fields = {{"did", m_did}, {"qid", text(qid)}, {"answer", "多喝水 & 按时服药"}}});
        addRow({.name = "question_details.php",
                .call = [qid](Lifetime life, Ok ok, Fail fail) { C::questionDetails(qid, life, ok, fail); },
                .script = "question_details.php",
                .fields = {{"id", text(qid)}, {"uid", ""}},
                .members = {"title", "datetime", "tabname", "content", "answerlist[].isdoctor", "answerlist[].aid",
                            "answerlist[].uid", "answerlist[].name", "answerlist[].photo", "answerlist[].answer",
                            "answerlist[].datetime"}});
        addRow({.name = "add_database.php",
                .call = [](Lifetime life, Ok ok,
                           Fail fail) { C::addDatabase("复诊提醒", "请于一周后复诊", life, ok, fail); },
                .script = "add_database.php",
                .fields = {{"did", m_did}, {"title", "复诊提醒"}, {"content", "请于一周后复诊"}}});
    }

    void addDialogRows()
    {
        using D = DialogEndpoints;
        const QString patient = m_patient;
        const QDateTime opened = m_opened;
        const QDateTime longAgo(QDate(2000, 1, 1), QTime(0, 0));
        // The uploads carry the media as the raw PUT body, so the ids and the direction travel in
        // the query string and the list of form fields stays empty.
        const Pairs uploadQuery{{"uid", patient}, {"did", m_did}, {"direction", "1"}};
        const QStringList messageMembers{"resultlist[].from",    "resultlist[].id",   "resultlist[].name",
                                         "resultlist[].photo",   "resultlist[].type", "resultlist[].content",
                                         "resultlist[].datetime"};
        // The number sign-off of the two history rows differs by more than the date: here `page`
        // comes before `direction`, below it comes after, and only this one shows an overlay. The
        // text after the script name keeps the two row names apart.
        addRow({.name = "message_history.php older",
                .call = [patient, opened](Lifetime life, Ok ok,
                                          Fail fail) { D::messageHistoryOlder(patient, opened, 1, life, ok, fail); },
                .script = "message_history.php",
                .fields = {{"uid", patient},
                           {"did", m_did},
                           {"before", opened.toString("yyyy-MM-dd hh:mm:ss")},
                           {"page", "1"},
                           {"direction", "1"},
                           {"amount", "20"}},
                .members = messageMembers,
                .random = true});
        // Asks for messages after the start of the year 2000. The expected text is written out in
        // full, so it also fixes the date format with its leading zeros.
        addRow({.name = "message_history.php newer",
                .call = [patient, longAgo](Lifetime life, Ok ok,
                                           Fail fail) { D::messageHistoryNewer(patient, longAgo, 1, life, ok, fail); },
                .script = "message_history.php",
                .fields = {{"uid", patient},
                           {"did", m_did},
                           {"after", "2000-01-01 00:00:00"},
                           {"direction", "1"},
                           {"page", "1"},
                           {"amount", "20"}},
                .members = messageMembers,
                .overlay = false,
                .random = true});
        addRow(
            {.name = "add_message_text.php",
             .call = [patient](Lifetime life, Ok ok,
                               Fail fail) { D::addMessageText(patient, "明天上午 9:30 视频 & 复诊", life, ok, fail); },
             .script = "add_message_text.php",
             .fields = {{"uid", patient}, {"did", m_did}, {"direction", "1"}, {"text", "明天上午 9:30 视频 & 复诊"}}});
        addRow({.name = "add_message_voice.php",
                .call = [patient](Lifetime life, Ok ok,
                                  Fail fail) { D::addMessageVoice(patient, mp3Bytes(), life, ok, fail); },
                .script = "add_message_voice.php",
                .method = "PUT",
                .query = uploadQuery});
        addRow({.name = "add_message_picture.php",
                .call = [patient](Lifetime life, Ok ok,
                                  Fail fail) { D::addMessagePicture(patient, jpegBytes(), life, ok, fail); },
                .script = "add_message_picture.php",
                .method = "PUT",
                .query = uploadQuery});
    }

    void addColumnRows()
    {
        using P = ColumnEndpoints;
        // The thumbnail is the second picture, and the list runs second then first. Sending the
        // pictures sorted by id, or the first one as the thumbnail, would not match the expected
        // fields.
        const P::ArticleFields blog{Kind::Blog,     "春季养生",
                                    "正文 & 配图+", "https://example.org/a?b=1&c=2",
                                    m_picture2,     {m_picture2, m_picture1}};
        // A thumbnail on a sound post and pictures on a video are not theirs to send.
        const P::ArticleFields sound{Kind::Sound, "睡前放松", "", m_voiceUrl, m_picture1, {m_picture1}};
        // The thumbnail is expected in the request, the picture in the list is not: a video sends
        // `thumb` but no `picturelist[]`.
        const P::ArticleFields video{Kind::Video, "康复操", "", "https://example.org/v.mp4", m_picture1, {m_picture2}};
        const qint64 blogId = m_blog;
        const qint64 soundId = m_sound;
        const qint64 videoId = m_video;
        const Pairs did{{"did", m_did}};
        addRow({.name = "doctor_article_list.php",
                .call = [](Lifetime life, Ok ok, Fail fail) { P::articleList(Kind::Video, life, ok, fail); },
                .script = "doctor_article_list.php",
                .fields = {{"did", m_did}, {"cid", "3"}, {"page", "1"}, {"amount", "-1"}},
                .members = {"resultlist[].id", "resultlist[].title", "resultlist[].abstract", "resultlist[].thumb",
                            "resultlist[].sharelink", "resultlist[].qrcode", "resultlist[].good",
                            "resultlist[].datetime"}});
        // Runs before the rows that modify the same post, so it reads the post as it was seeded.
        // It expects a filled `picturelist`.
        addRow({.name = "doctor_article_details.php",
                .call = [blogId](Lifetime life, Ok ok, Fail fail) { P::articleDetails(blogId, life, ok, fail); },
                .script = "doctor_article_details.php",
                .fields = {{"aid", text(blogId)}, {"did", m_did}},
                .members = {"title", "content", "link", "thumbid", "thumb", "picturelist[].id", "picturelist[].url"}});
        addRow({.name = "add_picture.php",
                .call = [](Lifetime life, Ok ok, Fail fail) { P::addPicture(jpegBytes(), life, ok, fail); },
                .script = "add_picture.php",
                .members = {"id", "picture"},
                .method = "PUT",
                .query = {{"uid", m_did}, {"direction", "1"}}});
        // What follows `did` (and `aid`) and the kind: the kind decides `thumb` and `picturelist[]`.
        const Pairs blogTail{{"title", blog.title},
                             {"content", blog.content},
                             {"link", blog.link},
                             {"thumb", text(m_picture2)},
                             {"abstract", ""},
                             {"keyword", ""},
                             {"picturelist[]", text(m_picture2)},
                             {"picturelist[]", text(m_picture1)}};
        // Has neither `thumb` nor `picturelist[]`, although the post above was given both.
        const Pairs soundTail{
            {"title", sound.title}, {"content", ""}, {"link", m_voiceUrl}, {"abstract", ""}, {"keyword", ""}};
        const Pairs videoTail{{"title", video.title},      {"content", ""},  {"link", video.link},
                              {"thumb", text(m_picture1)}, {"abstract", ""}, {"keyword", ""}};
        // One entry for each kind, so adding and modifying are checked against the same tail. A
        // new field common to both requests has to be entered in the tails only.
        const struct {
            const char* add;
            const char* modify;
            P::ArticleFields post;
            qint64 id;
            Pairs tail;
        } kinds[] = {{"add_article.php blog", "modify_article.php blog", blog, blogId, blogTail},
                     {"add_article.php sound", "modify_article.php sound", sound, soundId, soundTail},
                     {"add_article.php video", "modify_article.php video", video, videoId, videoTail}};
        for (const auto& k : kinds) {
            // The type is the number behind the kind. A blog modification is expected as did, aid,
            // title and so on, a video modification as did, type, aid, title and so on.
            const Pairs type{{"type", text(int(k.post.kind))}};
            // Only the video editor states the kind again.
            const Pairs modifyType = k.post.kind == Kind::Video ? type : Pairs();
            // Copied out of the loop entry because the calls run long after this function has
            // returned, when `kinds` no longer exists.
            const P::ArticleFields post = k.post;
            const qint64 id = k.id;
            addRow({.name = k.add,
                    .call = [post](Lifetime life, Ok ok, Fail fail) { P::addArticle(post, life, ok, fail); },
                    .script = "add_article.php",
                    .fields = did + type + k.tail});
            addRow({.name = k.modify,
                    .call = [id, post](Lifetime life, Ok ok, Fail fail) { P::modifyArticle(id, post, life, ok, fail); },
                    .script = "modify_article.php",
                    .fields = did + modifyType + Pairs{{"aid", text(id)}} + k.tail});
        }
    }

    // Deletions last: they remove what the rows above work on.
    void addDeleteRows()
    {
        // The tests that follow the table use neither this slot nor this video, so removing them
        // here affects no later test.
        const qint64 sid = m_sid;
        const qint64 video = m_video;
        addRow(
            {.name = "delete_booking_schedule.php",
             .call = [sid](Lifetime life, Ok ok, Fail fail) { BookingEndpoints::deleteSchedule(sid, life, ok, fail); },
             .script = "delete_booking_schedule.php",
             .fields = {{"sid", text(sid)}, {"did", m_did}}});
        addRow({.name = "delete_article.php",
                .call = [video](Lifetime life, Ok ok,
                                Fail fail) { ColumnEndpoints::deleteArticle(video, life, ok, fail); },
                .script = "delete_article.php",
                .fields = {{"aid", text(video)}, {"did", m_did}}});
    }

private slots:
    void initTestCase()
    {
        // The app objects come first, because configuring the app for the server and every later
        // call work on them; the app can be configured only after the server has started.
        m_app = std::make_unique<AppFixture>();
        QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
        m_server.configureApp();
        // Later than every seeded message, as a dialog opened now would be.
        m_opened = QDateTime(QDate::currentDate().addDays(1), QTime(12, 0, 5));
        // The steps depend on each other: the lists need the doctor's id from the sign-in, and so
        // do the uploads.
        for (void (TestEndpoints::*step)() :
             {&TestEndpoints::signIn, &TestEndpoints::findSeededIds, &TestEndpoints::uploadMedia}) {
            (this->*step)();
            // A failed QVERIFY only returns from the step it stands in. Without this check the
            // loop would go on to the next step with ids that were never set.
            if (QTest::currentTestFailed())
                return;
        }
    }

    void cleanupTestCase()
    {
        // After a full run the last test has already stopped the server, so stop() is called a
        // second time here.
        m_server.stop();
        m_app.reset();
    }

    void init()
    {
        // Runs before every row. A source left over from the source test would add a field to
        // later logins, and the sign-in id is put back in case a call changed it.
        GlobalConstant::mySource = QString();
        GlobalConstant::myDoctorID = m_did;
        // The main test expects exactly one request in the journal, so what earlier rows sent has
        // to be gone.
        m_server.clearJournal();
    }

    void everyScriptSendsItsFieldsAndDecodesItsReply_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("method");
        QTest::addColumn<Pairs>("query");
        QTest::addColumn<bool>("random");
        QTest::addColumn<Pairs>("fields");
        QTest::addColumn<bool>("overlay");
        QTest::addColumn<QStringList>("members");
        // The rows run in the order they are added here, and the deletions must stay at the end.
        addStartRows();
        addBookingRows();
        addConsultRows();
        addDialogRows();
        addColumnRows();
        addDeleteRows();
    }

    void everyScriptSendsItsFieldsAndDecodesItsReply()
    {
        QFETCH(Call, call);
        QFETCH(QString, script);
        QFETCH(QString, method);
        QFETCH(Pairs, query);
        QFETCH(bool, random);
        QFETCH(Pairs, fields);
        QFETCH(bool, overlay);
        QFETCH(QStringList, members);

        bool overlayShown = false;
        // Counts the overlays directly after the call returns, before the event loop can deliver
        // an answer. Counting after replyOf would be too late, as the overlay is expected to be
        // gone by then.
        const Call watched = [&](Lifetime life, Ok ok, Fail fail) {
            call(life, ok, fail);
            overlayShown = overlays() > 0;
        };
        QString why;
        const auto reply = replyOf(watched, &why);
        QVERIFY2(reply, qPrintable(why));
        QCOMPARE(overlayShown, overlay);
        // However the row began, no overlay may be left once the answer has been handled.
        QCOMPARE(overlays(), 0);

        const QList<DataServerProcess::Request> journal = m_server.journal();
        // Exactly one request per call: a repeated or additional one fails here, before the first
        // entry is compared.
        QCOMPARE(journal.size(), 1);
        const DataServerProcess::Request& sent = journal.first();
        QCOMPARE(sent.method, method);
        QCOMPARE(sent.path, "/quorina/" + script);
        if (random) {
            QCOMPARE(sent.queryKeys(), QStringList{"rand"});
            bool number = false;
            const double r = sent.queryValue("rand").toDouble(&number);
            QVERIFY(number && r >= 0 && r < 1);
        } else {
            QCOMPARE(shown(sent.query), shown(query));
        }
        // Compares names, values, order and repetitions at once, since all of them show in the
        // joined line.
        QCOMPARE(shown(sent.fields), shown(fields));
        // A POST without expected fields, such as the tab list, must have an empty body. An
        // upload, on the other hand, must have sent some bytes.
        if (method == "POST" && fields.isEmpty())
            QCOMPARE(sent.bodySize, qint64(0));
        if (method == "PUT")
            QVERIFY(sent.bodySize > 0);

        const QJsonObject& replied = *reply;
        for (const QString& member : members) {
            const QString missing = missingMember(replied, member);
            QVERIFY2(missing.isEmpty(), qPrintable("reply lacks " + missing));
        }
    }

    void sourceIsSentOnlyOnceKnownAndOnlyWhereAsked_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("source"); // null: unset
        QTest::addColumn<bool>("sent");
        // The five rows cover three callers: the login and the home poll send the source when it
        // is set, while the footer poll leaves it out even then.
        const Call login = [](Lifetime life, Ok ok, Fail fail) {
            Endpoints::doctorLogin(DataServerProcess::demoUser(), DataServerProcess::demoPassword(), life, ok, fail);
        };
        const auto notification = [](Endpoints::NotificationFrom from) {
            return Call(
                [from](Lifetime life, Ok ok, Fail fail) { Endpoints::doctorNotification(from, life, ok, fail); });
        };
        const Call home = notification(Endpoints::NotificationFrom::Home);
        const Call footer = notification(Endpoints::NotificationFrom::Footer);
        QTest::newRow("login, source unset") << login << "doctor_login.php" << QString() << false;
        QTest::newRow("login, source known") << login << "doctor_login.php"
                                             << "src-android-7" << true;
        QTest::newRow("home poll, source known") << home << "doctor_notification.php"
                                                 << "src-android-7" << true;
        QTest::newRow("home poll, source unset") << home << "doctor_notification.php" << QString() << false;
        QTest::newRow("footer, source known") << footer << "doctor_notification.php"
                                              << "src-android-7" << false;
    }

    void sourceIsSentOnlyOnceKnownAndOnlyWhereAsked()
    {
        QFETCH(Call, call);
        QFETCH(QString, script);
        QFETCH(QString, source);
        QFETCH(bool, sent);
        // Overrides the value that init has just cleared; the null string of the "unset" rows
        // leaves it unset.
        GlobalConstant::mySource = source;
        replyOf(call);
        const DataServerProcess::Request request = m_server.lastRequest(script);
        // Shows that the script really was called. Without it, the rows that expect no source
        // could pass although nothing was sent.
        QCOMPARE(request.path, "/quorina/" + script);
        QCOMPARE(request.hasField("source"), sent);
        // When present, the source must also be the last field, after the ones the call sends
        // anyway.
        if (sent)
            QCOMPARE(request.fields.last(), (QPair<QString, QString>("source", source)));
    }

    void uploadVoiceReportsWhatTheServerAnswered_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("stored");
        QTest::newRow("recording") << mp3Bytes() << true;
        // The server answers this upload too, but does not store it, so the callback reports false
        // with an empty address.
        QTest::newRow("not a recording") << QByteArray("RIFF not an mp3") << false;
    }

    void uploadVoiceReportsWhatTheServerAnswered()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, stored);
        auto done = std::make_shared<std::optional<QPair<bool, QString>>>();
        ColumnEndpoints::uploadVoice(body, this, reportInto(done));
        // Checked straight after the call, while the upload is under way: it works without a
        // loading overlay.
        QCOMPARE(overlays(), 0);
        QVERIFY(AppFixture::waitFor([done] { return done->has_value(); }));
        QCOMPARE((*done)->first, stored);
        // The address is filled exactly when the recording was stored, so a caller never gets an
        // address with a failed upload.
        QCOMPARE((*done)->second.isEmpty(), !stored);
        // A refused recording raises no toast either; the callback is the only report.
        QVERIFY(!GlobalConstant::myComInfoBall);

        const DataServerProcess::Request sent = m_server.lastRequest("upload_voice.php");
        QCOMPARE(sent.method, QString("PUT"));
        QCOMPARE(sent.query, (Pairs{{"did", m_did}}));
        QCOMPARE(sent.bodySize, qint64(body.size()));
    }

    void idsInAQueryAreEncoded()
    {
        // An id that is not plain digits must still arrive as one value under its key.
        const QString odd = QStringLiteral("7&did=1 +");
        // The reply is ignored, as only the journalled request matters here and the server may
        // refuse such an id.
        replyOf([odd](Lifetime life, Ok ok, Fail fail) {
            DialogEndpoints::addMessagePicture(odd, jpegBytes(), life, ok, fail);
        });
        const DataServerProcess::Request sent = m_server.lastRequest("add_message_picture.php");
        QCOMPARE(sent.query, (Pairs{{"uid", odd}, {"did", m_did}, {"direction", "1"}}));
    }

    void newerMessagesBringThePatientsReply()
    {
        const QString reply = QStringLiteral("血压 135/85，好多了");
        // Starting a minute back keeps the new message inside the range asked for, even if its
        // time is stored in whole seconds.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-60);
        // Lets the server create the message as if the patient had written it, so it does not come
        // from an endpoint of the app.
        QVERIFY(m_server.runCommand({"simulate", "message", "--patient", m_patient, "--text", reply}));
        const QString patient = m_patient;
        const auto page = replyOf([patient, before](Lifetime life, Ok ok, Fail fail) {
            DialogEndpoints::messageHistoryNewer(patient, before, 1, life, ok, fail);
        });
        QVERIFY(page);
        // Relies on the newest message coming first. Earlier rows wrote to the same patient and
        // may fall within the same minute, so another order could put one of those here.
        const QJsonObject newest = page->value("resultlist").toArray().at(0).toObject();
        QCOMPARE(newest.value("content").toString(), reply);
    }

    // Stops the server: keep this last.
    void uploadVoiceReportsAnUnreachableServer()
    {
        // No later test could reach the server, and cleanupTestCase is all that follows.
        m_server.stop();
        auto done = std::make_shared<std::optional<QPair<bool, QString>>>();
        ColumnEndpoints::uploadVoice(mp3Bytes(), this, reportInto(done));
        QVERIFY(AppFixture::waitFor([done] { return done->has_value(); }));
        // A connection that fails reports the same as a refused recording, false and an empty
        // address, so callers need only one failure path.
        QCOMPARE(**done, qMakePair(false, QString()));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the code moc generates for it has to be
// included after the class.
QTEST_MAIN(TestEndpoints)
#include "tst_endpoints.moc"
