/*
 * Runs data-driven Qt tests that turn JSON objects into reply structs and compare the result with
 * expected texts. A table function adds rows of a JSON object and the expected strings; the test
 * slot of the same name hands over to compareParsed, which calls the struct's parse, flattens the
 * result through the matching fields overload and compares position by position. The order of the
 * strings in a fields overload is therefore a contract with the rows of its table. The list
 * replies and the booking description have bodies of their own, because their results hold a
 * varying number of rows.
 */
#include "static/net/BookingReplies.h"
#include "static/net/DialogReplies.h"
#include "static/net/HomeReplies.h"

#include <QJsonArray>
#include <QtTest>

#include <optional>

// The reply structs of the start-up, home, booking and dialog scripts, parsed
// from what a server may send: every member well-formed, absent, null, of
// another JSON type, a number where a text belongs and a text where a number
// belongs, and one member of 20 MB. Each table compares every field of the
// struct, written as text: "-" is an absent optional.

namespace {

// Must equal the parser's fallback character for character. The login rows expect it wherever the
// reply has no usable `msg`, even next to a valid id.
const QString RefusedText = QStringLiteral("请求未成功，请稍后重试");

// A text of 20 MB, as a broken or hostile server could send for any member.
const QString& hugeText()
{
    // Built once, on the first call. QString shares its data between copies, so the rows that use
    // this text refer to one buffer instead of each filling 20,971,520 characters again.
    static const QString text(20 * 1024 * 1024, QLatin1Char('x'));
    return text;
}

// A reply whose every member of `keys` is `value`.
QJsonObject allOf(const QStringList& keys, const QJsonValue& value)
{
    QJsonObject reply;
    for (const QString& key : keys)
        reply.insert(key, value);
    return reply;
}

// Takes the object by value, so the caller's object stays as it was. It serves rows where one
// member differs from the rest, as in with(allOf(keys, ""), "isload", false).
QJsonObject with(QJsonObject reply, const QString& key, const QJsonValue& value)
{
    // Inserting under a key that is already there replaces its value, so the object keeps the same
    // number of members.
    reply.insert(key, value);
    return reply;
}

// Keeps an absent value apart from a present but empty one: no version gives "-", an empty version
// gives "". A text that is itself "-" would look absent, so no row should use one.
QString shown(const std::optional<QString>& value)
{
    return value.value_or(QStringLiteral("-"));
}

QString shown(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// An int argument would be ambiguous between this overload and the bool one, since both need a
// conversion of the same rank. That is why callers wrap their int members in qint64(...).
QString shown(qint64 value)
{
    return QString::number(value);
}

// The sources and versions are optionals and go through shown, so a missing one reads "-". The
// notice and the addresses are plain texts, where missing and empty look the same.
QStringList fields(const OpeningReply& r)
{
    return {shown(r.loads),     r.serverNotice,          r.agreementUrl,      r.contactUrl, shown(r.androidSource),
            shown(r.iosSource), shown(r.androidVersion), shown(r.iosVersion), r.apk,        r.ipa};
}

QStringList fields(const LoginReply& r)
{
    return {shown(r.doctorId), r.refusal};
}

// The four counts are texts in this struct, not numbers, so a missing count shows as "" and not as
// "0".
QStringList fields(const DoctorInfoReply& r)
{
    return {r.photo, r.name, r.title, r.hospital, r.department, r.followers, r.blogReads, r.voiceReads, r.videoReads};
}

// Seven strings come from five JSON members: `newmessage` and `newbooking` are each read twice,
// once as a number and once as the text to show. A row that changes one of them must change two
// expected positions.
QStringList fields(const NotificationReply& r)
{
    return {shown(qint64(r.newMessageCount)),
            shown(qint64(r.newBookingCount)),
            r.newMessages,
            r.newBookings,
            r.queuedBookings,
            r.newWarnings,
            r.warningUrl};
}

QStringList fields(const RankingReply& r)
{
    return {r.score, r.rank};
}

// The booking id is a plain number, so 0 is what a missing or unusable id looks like here.
QStringList fields(const BookingRow& r)
{
    return {r.start, r.end, shown(r.bookingId), r.price, r.patientName};
}

QStringList fields(const SlotRow& r)
{
    // The state is an optional number. It is turned into an optional text first, so that shown can
    // tell no state ("-") from state 0 ("0").
    const std::optional<QString> state = r.state ? std::optional(QString::number(*r.state)) : std::nullopt;
    return {r.date, shown(r.bookingId), r.schedule, r.price, r.patientName, shown(state), r.slotId};
}

// Unlike in SlotRow, the state is a plain number here, and a missing one reads "0" just like a
// real 0. Duration and price are optionals and read "-" when missing.
QStringList fields(const BookingDetailReply& r)
{
    return {r.patientId,    r.doctorId, shown(qint64(r.state)), r.dateTime, shown(r.duration),
            shown(r.price), r.remark,   r.patientName};
}

QStringList fields(const SymptomPicture& r)
{
    return {r.url, r.pid};
}

QStringList fields(const BookingBackupReply& r)
{
    return {r.content};
}

QStringList fields(const ScheduleDetailReply& r)
{
    return {r.date, r.begintime, r.duration, r.price, r.remark};
}

QStringList fields(const DialogMessage& r)
{
    return {r.id, r.name, r.photo, r.content, r.datetime, shown(qint64(r.type)), shown(r.fromDoctor)};
}

// A list reply as its row count ("-": no list) followed by each row's fields.
template <class Row> QStringList fields(const std::optional<QList<Row>>& rows)
{
    // No list and an empty list must stay different: the first gives "-", the second "0". With
    // rows, the count comes first, so two booking rows of five fields make 1 + 5 + 5 = 11 strings.
    if (!rows)
        return {QStringLiteral("-")};
    QStringList out{QString::number(rows->size())};
    // The overload for Row has to be declared above this template. The overloads live in an
    // unnamed namespace, where argument-dependent lookup for Row does not search, so a later one
    // would not be found.
    for (const Row& row : *rows)
        out += fields(row);
    return out;
}

// Reply needs a static parse taking a QJsonObject and a fields overload declared above. The check
// macros return from this function on failure, not from the caller, so a test slot should do
// nothing after calling it.
template <class Reply> void compareParsed()
{
    QFETCH(QJsonObject, reply);
    QFETCH(QStringList, expected);
    const QStringList parsed = fields(Reply::parse(reply));
    // Compared whole; a 20 MB field is not printed on failure.
    QCOMPARE(parsed.size(), expected.size());
    // The size check above has already returned on a mismatch, so both at(i) calls stay in range.
    // The message names the index, which is the position in the fields overload, and cuts both
    // texts to 40 characters.
    for (qsizetype i = 0; i < parsed.size(); ++i)
        QVERIFY2(parsed.at(i) == expected.at(i), qPrintable(QStringLiteral("field %1: \"%2\" instead of \"%3\"")
                                                                .arg(i)
                                                                .arg(parsed.at(i).left(40), expected.at(i).left(40))));
}

// Must run before the first newRow, as Qt Test needs the columns to exist by then. Names and types
// have to match the QFETCH lines in compareParsed.
void addColumns()
{
    QTest::addColumn<QJsonObject>("reply");
    QTest::addColumn<QStringList>("expected");
}

// The rows where every member is missing or unusable alike: absent, null, an
// object and an array where a value belongs.
void addUnusableRows(const QStringList& keys, const QStringList& defaults, const QStringList& forContainers)
{
    // Containers get an expectation of their own because a yes/no member takes an object or array
    // as true, while absent and null leave it false.
    QTest::newRow("absent") << QJsonObject() << defaults;
    QTest::newRow("null") << allOf(keys, QJsonValue::Null) << defaults;
    // The containers hold a "12" on purpose: a parser that reached into them for a value would
    // show 12 instead of the expected default.
    QTest::newRow("object") << allOf(keys, QJsonObject{{"v", "12"}}) << forContainers;
    QTest::newRow("array") << allOf(keys, QJsonArray{"12"}) << forContainers;
}

} // namespace

// Qt Test pairs a slot with its table by name: x_data() fills the rows, then x() runs once for
// each row. Renaming one without the other leaves the test without its data.
class TestHomeBookingDialogReplies : public QObject {
    Q_OBJECT

private slots:
    void openingReply_data()
    {
        addColumns();
        // The helper rows set these keys to one shared value, so a member missing from this list
        // would keep its default in them and go untested there.
        const QStringList keys{"isload",    "server_notification", "agreementurl", "contacturl", "androidsource",
                               "iossource", "version_android",     "version_ios",  "apk",        "ipa"};
        QTest::newRow("normal") << QJsonObject{{"isload", 1},
                                               {"server_notification", "维护中"},
                                               {"agreementurl", "http://h/a"},
                                               {"contacturl", "http://h/c"},
                                               {"androidsource", "s-a"},
                                               {"iossource", "s-i"},
                                               {"version_android", "1.2.0"},
                                               {"version_ios", "1.3.0"},
                                               {"apk", "http://h/d.apk"},
                                               {"ipa", "http://h/d.ipa"}}
                                << QStringList{"true", "维护中", "http://h/a", "http://h/c",     "s-a",
                                               "s-i",  "1.2.0",  "1.3.0",      "http://h/d.apk", "http://h/d.ipa"};
        // The defaults of an empty reply, in the order of the fields overload: not loading, empty
        // texts, and "-" for the four optionals.
        const QStringList none{"false", "", "", "", "-", "-", "-", "-", "", ""};
        // A container is a true `isload`, and shows as nothing.
        addUnusableRows(keys, none, {"true", "", "", "", "-", "-", "-", "-", "", ""});
        // 2.5 is not zero, so `isload` is true, and the text members take the number written out
        // as "2.5".
        QTest::newRow("number for text") << allOf(keys, 2.5) << QStringList{"true", "2.5", "2.5", "2.5", "2.5",
                                                                            "2.5",  "2.5", "2.5", "2.5", "2.5"};
        // Any text but "" is a true `isload`, "0" too.
        QTest::newRow("text for number") << allOf(keys, "0")
                                         << QStringList{"true", "0", "0", "0", "0", "0", "0", "0", "0", "0"};
        // Empty texts count as present: the four optionals read "" here, where the "absent" row
        // has "-".
        QTest::newRow("false isload, empty texts")
            << with(allOf(keys, ""), "isload", false) << QStringList{"false", "", "", "", "", "", "", "", "", ""};
        QTest::newRow("20 MB notice") << QJsonObject{{"server_notification", hugeText()}}
                                      << QStringList{"false", hugeText(), "", "", "-", "-", "-", "-", "", ""};
    }
    void openingReply() { compareParsed<OpeningReply>(); }

    void loginReply_data()
    {
        addColumns();
        // The refusal is filled in even when an id was found, because it depends on `msg` alone.
        // Hence the fallback text in rows that are successful logins.
        QTest::newRow("text id") << QJsonObject{{"uuid", "d-7"}} << QStringList{"d-7", RefusedText};
        QTest::newRow("number id") << QJsonObject{{"uuid", 7}} << QStringList{"7", RefusedText};
        addUnusableRows({"uuid"}, {"-", RefusedText}, {"-", RefusedText});
        // The number 0 means no doctor, while the text "0" further down is kept as an id. The JSON
        // type decides, not the digits.
        QTest::newRow("zero: nobody") << QJsonObject{{"uuid", 0}} << QStringList{"-", RefusedText};
        QTest::newRow("empty text: nobody") << QJsonObject{{"uuid", ""}} << QStringList{"-", RefusedText};
        // A number is an id only if it is whole: 7 becomes "7", but 7.5 is neither cut nor rounded
        // and gives no id.
        QTest::newRow("fraction: no id") << QJsonObject{{"uuid", 7.5}} << QStringList{"-", RefusedText};
        QTest::newRow("false") << QJsonObject{{"uuid", false}} << QStringList{"-", RefusedText};
        // A text is an id as it came, "0" included.
        QTest::newRow("text for number") << QJsonObject{{"uuid", "0"}} << QStringList{"0", RefusedText};
        QTest::newRow("refusal text") << QJsonObject{{"msg", "密码错误"}} << QStringList{"-", "密码错误"};
        QTest::newRow("refusal number") << QJsonObject{{"msg", 404}} << QStringList{"-", "404"};
        // Blanks alone would show the user an empty message, so they lead to the fallback just as
        // a missing `msg` does.
        QTest::newRow("refusal of blanks") << QJsonObject{{"msg", "  "}} << QStringList{"-", RefusedText};
        QTest::newRow("refusal object") << QJsonObject{{"msg", QJsonObject()}} << QStringList{"-", RefusedText};
        QTest::newRow("20 MB id") << QJsonObject{{"uuid", hugeText()}} << QStringList{hugeText(), RefusedText};
    }
    void loginReply() { compareParsed<LoginReply>(); }

    void doctorInfoReply_data()
    {
        addColumns();
        const QStringList keys{"photo",      "name",           "title",           "hospital",       "department",
                               "focuscount", "readcount_blog", "readcount_voice", "readcount_video"};
        // Counts come as numbers and as texts in one reply, and both end up as the same kind of
        // text. The number 0 shows as "0", which keeps it apart from a missing count.
        QTest::newRow("normal")
            << QJsonObject{{"photo", "http://h/p.jpg"}, {"name", "林医生"},       {"title", "主任医师"},
                           {"hospital", "第一医院"},    {"department", "心内科"}, {"focuscount", 12},
                           {"readcount_blog", "30"},    {"readcount_voice", 4},   {"readcount_video", 0}}
            << QStringList{"http://h/p.jpg", "林医生", "主任医师", "第一医院", "心内科", "12", "30", "4", "0"};
        const QStringList none(keys.size(), QString());
        addUnusableRows(keys, none, none);
        // The photo is an address: a number is none.
        QTest::newRow("number for text") << allOf(keys, 12)
                                         << QStringList{"", "12", "12", "12", "12", "12", "12", "12", "12"};
        // The photo is checked for its JSON type and not for its form: the text "12" passes, while
        // the number 12 in the row above gives "".
        QTest::newRow("text for number") << allOf(keys, "12")
                                         << QStringList{"12", "12", "12", "12", "12", "12", "12", "12", "12"};
        QTest::newRow("20 MB name") << QJsonObject{{"name", hugeText()}}
                                    << QStringList{"", hugeText(), "", "", "", "", "", "", ""};
    }
    void doctorInfoReply() { compareParsed<DoctorInfoReply>(); }

    void notificationReply_data()
    {
        addColumns();
        const QStringList keys{"newmessage", "newbooking", "queuedbooking", "newwarning", "warningurl"};
        QTest::newRow("normal") << QJsonObject{{"newmessage", 3},
                                               {"newbooking", "2"},
                                               {"queuedbooking", 1},
                                               {"newwarning", 0},
                                               {"warningurl", "http://h/w"}}
                                << QStringList{"3", "2", "3", "2", "1", "0", "http://h/w"};
        // Seven defaults for five keys: the two counts fall back to 0, their texts and the other
        // three members to "".
        const QStringList none{"0", "0", "", "", "", "", ""};
        addUnusableRows(keys, none, none);
        // A count cuts a fraction; the line shows it as it came; the page address is text only.
        QTest::newRow("number for text") << allOf(keys, 2.5) << QStringList{"2", "2", "2.5", "2.5", "2.5", "2.5", ""};
        // The count ignores the blanks around the digits, so " 12 " counts as 12, while the text
        // to show keeps them.
        QTest::newRow("text for number") << allOf(keys, " 12 ")
                                         << QStringList{"12", "12", " 12 ", " 12 ", " 12 ", " 12 ", " 12 "};
        // A text that is no number counts as 0 but is still shown, so the count and the line for
        // the same member can disagree.
        QTest::newRow("words for number")
            << allOf(keys, "许多") << QStringList{"0", "0", "许多", "许多", "许多", "许多", "许多"};
        // 1e12 does not fit an int, so the count is held at the largest int, 2147483647, instead
        // of wrapping around. The text is not held and shows the number in exponent form.
        QTest::newRow("beyond int") << allOf(keys, 1e12)
                                    << QStringList{"2147483647", "2147483647", "1e+12", "1e+12", "1e+12", "1e+12", ""};
        QTest::newRow("20 MB count") << QJsonObject{{"newmessage", hugeText()}}
                                     << QStringList{"0", "0", hugeText(), "", "", "", ""};
    }
    void notificationReply() { compareParsed<NotificationReply>(); }

    void rankingReply_data()
    {
        addColumns();
        const QStringList keys{"strscore", "rank"};
        QTest::newRow("normal") << QJsonObject{{"strscore", "4.8"}, {"rank", 12}} << QStringList{"4.8", "12"};
        addUnusableRows(keys, {"", ""}, {"", ""});
        QTest::newRow("number for text") << allOf(keys, 4.5) << QStringList{"4.5", "4.5"};
        QTest::newRow("text for number") << allOf(keys, "第一") << QStringList{"第一", "第一"};
        QTest::newRow("20 MB score") << QJsonObject{{"strscore", hugeText()}} << QStringList{hugeText(), ""};
    }
    void rankingReply() { compareParsed<RankingReply>(); }

    void bookingRow_data()
    {
        addColumns();
        const QStringList keys{"datetime", "endtime", "oid", "price", "username"};
        QTest::newRow("normal") << QJsonObject{{"datetime", "2027-01-05 09:00:00"},
                                               {"endtime", "2027-01-05 09:30:00"},
                                               {"oid", 41},
                                               {"price", "50"},
                                               {"username", "王女士"}}
                                << QStringList{"2027-01-05 09:00:00", "2027-01-05 09:30:00", "41", "50", "王女士"};
        // Only the id has a default other than "": a row without a usable `oid` gets booking id 0.
        const QStringList none{"", "", "0", "", ""};
        addUnusableRows(keys, none, none);
        // The times are texts only; a fraction is no booking id.
        QTest::newRow("number for text") << allOf(keys, 12.5) << QStringList{"", "", "0", "12.5", "12.5"};
        // The text "41" is read as the number 41 for the id. The times take it unchanged, as a
        // text there is not checked for being a date.
        QTest::newRow("text for number") << allOf(keys, "41") << QStringList{"41", "41", "41", "41", "41"};
        QTest::newRow("20 MB name") << QJsonObject{{"username", hugeText()}}
                                    << QStringList{"", "", "0", "", hugeText()};
    }
    void bookingRow() { compareParsed<BookingRow>(); }

    void slotRow_data()
    {
        addColumns();
        const QStringList keys{"date", "bid", "schedule", "price", "name", "status", "sid"};
        QTest::newRow("normal")
            << QJsonObject{{"date", "2027-01-05"}, {"bid", 0},         {"schedule", "09:00 - 09:30"},
                           {"price", 50},          {"name", "王女士"}, {"status", 1},
                           {"sid", "s9"}}
            << QStringList{"2027-01-05", "0", "09:00 - 09:30", "50", "王女士", "1", "s9"};
        // A missing booking id reads "0" but a missing state reads "-", so a slot without a state
        // is not taken for one in state 0.
        const QStringList none{"", "0", "", "", "", "-", ""};
        addUnusableRows(keys, none, none);
        QTest::newRow("number for text") << allOf(keys, 12) << QStringList{"", "12", "12", "12", "12", "12", "12"};
        // One value, three outcomes: 12.5 is written out for schedule, price and name, gives no
        // state and no slot id, and leaves the booking id at 0. The date takes no number at all.
        QTest::newRow("fraction") << allOf(keys, 12.5) << QStringList{"", "0", "12.5", "12.5", "12.5", "-", ""};
        QTest::newRow("text for number") << allOf(keys, "12") << QStringList{"12", "12", "12", "12", "12", "12", "12"};
        // A word is kept by the text members, the date included, but cannot become a number: the
        // booking id falls back to 0 and the state is absent.
        QTest::newRow("words for number") << allOf(keys, "空") << QStringList{"空", "0", "空", "空", "空", "-", "空"};
        QTest::newRow("20 MB name") << QJsonObject{{"name", hugeText()}}
                                    << QStringList{"", "0", "", "", hugeText(), "-", ""};
    }
    void slotRow() { compareParsed<SlotRow>(); }

    void bookingDetailReply_data()
    {
        addColumns();
        const QStringList keys{"uid", "did", "statuscode", "datetime", "duration", "price", "remark", "username"};
        QTest::newRow("normal") << QJsonObject{{"uid", "u3"},      {"did", 7},
                                               {"statuscode", 1},  {"datetime", "2027-01-05 09:00:00"},
                                               {"duration", 30},   {"price", "50.5"},
                                               {"remark", "复诊"}, {"username", "王女士"}}
                                << QStringList{"u3", "7", "1", "2027-01-05 09:00:00", "30", "50.5", "复诊", "王女士"};
        const QStringList none{"", "", "0", "", "-", "-", "", ""};
        addUnusableRows(keys, none, none);
        QTest::newRow("number for text") << allOf(keys, 12)
                                         << QStringList{"12", "12", "12", "", "12", "12", "12", "12"};
        // The ids and the state need whole numbers, so 2.5 gives "", "" and 0. Duration and price
        // keep the fraction, and the date takes texts only.
        QTest::newRow("fraction") << allOf(keys, 2.5) << QStringList{"", "", "0", "", "2.5", "2.5", "2.5", "2.5"};
        QTest::newRow("text for number") << allOf(keys, "2") << QStringList{"2", "2", "2", "2", "2", "2", "2", "2"};
        QTest::newRow("20 MB remark") << QJsonObject{{"remark", hugeText()}}
                                      << QStringList{"", "", "0", "", "-", "-", hugeText(), ""};
    }
    void bookingDetailReply() { compareParsed<BookingDetailReply>(); }

    void symptomPicture_data()
    {
        addColumns();
        const QStringList keys{"url", "pid"};
        QTest::newRow("normal") << QJsonObject{{"url", "http://h/1.jpg"}, {"pid", 5}}
                                << QStringList{"http://h/1.jpg", "5"};
        addUnusableRows(keys, {"", ""}, {"", ""});
        // The address must be a text, so the number 5 gives "", whereas the picture id accepts it
        // as "5".
        QTest::newRow("number for text") << allOf(keys, 5) << QStringList{"", "5"};
        QTest::newRow("text for number") << allOf(keys, "5") << QStringList{"5", "5"};
        QTest::newRow("20 MB address") << QJsonObject{{"url", hugeText()}} << QStringList{hugeText(), ""};
    }
    void symptomPicture() { compareParsed<SymptomPicture>(); }

    void bookingBackupReply_data()
    {
        addColumns();
        QTest::newRow("normal") << QJsonObject{{"content", "空腹来"}} << QStringList{"空腹来"};
        addUnusableRows({"content"}, {""}, {""});
        // The memo takes texts only: a number gives "", unlike the remark members of the other
        // replies, which write it out.
        QTest::newRow("number for text") << QJsonObject{{"content", 12}} << QStringList{""};
        QTest::newRow("20 MB memo") << QJsonObject{{"content", hugeText()}} << QStringList{hugeText()};
    }
    void bookingBackupReply() { compareParsed<BookingBackupReply>(); }

    void scheduleDetailReply_data()
    {
        addColumns();
        const QStringList keys{"date", "begintime", "duration", "price", "remark"};
        QTest::newRow("normal") << QJsonObject{{"date", "2027-01-05"},
                                               {"begintime", "14:30"},
                                               {"duration", 30},
                                               {"price", "50"},
                                               {"remark", "午后"}}
                                << QStringList{"2027-01-05", "14:30", "30", "50", "午后"};
        const QStringList none(keys.size(), QString());
        addUnusableRows(keys, none, none);
        // Here the date and begin time do accept a number, unlike the date of a slot row or the
        // times of a booking row.
        QTest::newRow("number for text") << allOf(keys, 12) << QStringList{"12", "12", "12", "12", "12"};
        QTest::newRow("text for number") << allOf(keys, "十二") << QStringList{"十二", "十二", "十二", "十二", "十二"};
        QTest::newRow("20 MB remark") << QJsonObject{{"remark", hugeText()}} << QStringList{"", "", "", "", hugeText()};
    }
    void scheduleDetailReply() { compareParsed<ScheduleDetailReply>(); }

    void dialogMessage_data()
    {
        addColumns();
        const QStringList keys{"id", "name", "photo", "content", "datetime", "type", "from"};
        QTest::newRow("normal") << QJsonObject{{"id", "m1"},
                                               {"name", "王女士"},
                                               {"photo", "http://h/p.jpg"},
                                               {"content", "你好"},
                                               {"datetime", "2027-01-04 10:00:00"},
                                               {"type", 1},
                                               {"from", 0}}
                                << QStringList{"m1", "王女士", "http://h/p.jpg", "你好", "2027-01-04 10:00:00",
                                               "1",  "false"};
        // A container is a true `from`.
        addUnusableRows(keys, {"", "", "", "", "", "0", "false"}, {"", "", "", "", "", "0", "true"});
        QTest::newRow("number for text") << allOf(keys, 12) << QStringList{"12", "12", "", "12", "12", "12", "true"};
        // 1.5 is no whole number, so the id is empty and the type 0. `from` asks only whether the
        // number is zero, so it is true.
        QTest::newRow("fraction") << allOf(keys, 1.5) << QStringList{"", "1.5", "", "1.5", "1.5", "0", "true"};
        // Any text but "" is a true `from`, "0" too.
        QTest::newRow("text for number") << allOf(keys, "0") << QStringList{"0", "0", "0", "0", "0", "0", "true"};
        QTest::newRow("20 MB content") << QJsonObject{{"content", hugeText()}}
                                       << QStringList{"", "", "", hugeText(), "", "0", "false"};
    }
    void dialogMessage() { compareParsed<DialogMessage>(); }

    // The list replies: a list of rows, or none; entries that are no object left out.
    void listReplies_data()
    {
        // These columns differ from addColumns: `kind` selects the reply struct in listReplies,
        // and `list` is the bare value that goes under `resultlist`.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QJsonValue>("list"); // undefined: absent
        QTest::addColumn<QStringList>("expected");
        // The sample rows set just two members, so their expected fields also show that the others
        // fall back to defaults inside a list.
        const QJsonObject booking{{"oid", 41}, {"username", "王女士"}};
        const QStringList bookingFields{"", "", "41", "", "王女士"};
        const QJsonObject slot{{"sid", "s9"}, {"status", 0}};
        const QStringList slotFields{"", "0", "", "", "", "0", "s9"};
        const QJsonObject message{{"id", 3}, {"from", 1}};
        const QStringList messageFields{"3", "", "", "", "", "0", "true"};
        // Four entries and none of them an object: no rows come out, yet a message page still
        // counts 4 entries.
        const QJsonArray mixed{12, "text", QJsonValue::Null, QJsonArray()};
        const struct {
            const char* kind;
            QJsonObject row;
            QStringList rowFields;
        } kinds[] = {
            {"untreated", booking, bookingFields}, {"slots", slot, slotFields}, {"messages", message, messageFields}};
        // The same eight cases run for each of the three kinds, 24 rows in all. addRow puts the
        // kind into the row name, so a failure tells which struct it belongs to.
        for (const auto& k : kinds) {
            QTest::addRow("%s: two rows", k.kind)
                << k.kind << QJsonValue(QJsonArray{k.row, k.row}) << QStringList{"2"} + k.rowFields + k.rowFields;
            QTest::addRow("%s: empty list", k.kind) << k.kind << QJsonValue(QJsonArray()) << QStringList{"0"};
            // Undefined is a marker for listReplies, which then leaves `resultlist` out of the
            // reply altogether.
            QTest::addRow("%s: absent", k.kind) << k.kind << QJsonValue(QJsonValue::Undefined) << QStringList{"-"};
            QTest::addRow("%s: null", k.kind) << k.kind << QJsonValue(QJsonValue::Null) << QStringList{"-"};
            QTest::addRow("%s: object", k.kind) << k.kind << QJsonValue(k.row) << QStringList{"-"};
            // A text that looks like a JSON array is still a text and is not parsed again, so
            // there is no list.
            QTest::addRow("%s: text", k.kind) << k.kind << QJsonValue("[]") << QStringList{"-"};
            QTest::addRow("%s: no objects", k.kind) << k.kind << QJsonValue(mixed) << QStringList{"0"};
            // Adding to `mixed` makes a new array and leaves the shared one alone for the next
            // kind. Five entries go in and one row comes out.
            QTest::addRow("%s: a row among others", k.kind)
                << k.kind << QJsonValue(mixed + QJsonValue(k.row)) << QStringList{"1"} + k.rowFields;
        }
    }

    void listReplies()
    {
        QFETCH(QString, kind);
        QFETCH(QJsonValue, list);
        QFETCH(QStringList, expected);
        QJsonObject reply{{"result", 1}};
        // An undefined value means the key must be missing, which is a different case from a key
        // holding null.
        if (!list.isUndefined())
            reply.insert(QStringLiteral("resultlist"), list);
        // The names must match the `kinds` table. A kind not named in these two branches is
        // treated as messages, so a new one needs its own branch.
        if (kind == QLatin1String("untreated")) {
            QCOMPARE(fields(UntreatedBookingsReply::parse(reply).rows), expected);
        } else if (kind == QLatin1String("slots")) {
            QCOMPARE(fields(ScheduleListReply::parse(reply).rows), expected);
        } else {
            // Parsed once, because two results are checked: for "a row among others" the page has
            // 1 message but 5 entries.
            const MessageHistoryReply page = MessageHistoryReply::parse(reply);
            QCOMPARE(fields(page.messages), expected);
            // Every entry counts toward a full page, messages or not.
            QCOMPARE(page.entries, list.isArray() ? list.toArray().size() : 0);
        }
    }

    // The symptoms: every picture entry is a picture, an entry that is no object an empty one.
    void bookingDescriptionReply_data()
    {
        addColumns();
        const QJsonObject picture{{"url", "http://h/1.jpg"}, {"pid", 5}};
        QTest::newRow("normal") << QJsonObject{{"content", "头晕"}, {"picturelist", QJsonArray{picture, picture}}}
                                << QStringList{"头晕", "2", "http://h/1.jpg", "5", "http://h/1.jpg", "5"};
        // The pictures are a plain list and not an optional, so a missing list reads "0" here,
        // never "-".
        QTest::newRow("absent") << QJsonObject() << QStringList{"", "0"};
        QTest::newRow("null") << allOf({"content", "picturelist"}, QJsonValue::Null) << QStringList{"", "0"};
        QTest::newRow("object") << allOf({"content", "picturelist"}, picture) << QStringList{"", "0"};
        QTest::newRow("number for text") << QJsonObject{{"content", 12}, {"picturelist", 12}} << QStringList{"", "0"};
        // Dropping the bad entry would give "1". Here it stays as a picture with empty address and
        // id, so the positions of the later pictures do not shift.
        QTest::newRow("entries that are no object") << QJsonObject{{"picturelist", QJsonArray{12, picture}}}
                                                    << QStringList{"", "2", "", "", "http://h/1.jpg", "5"};
        QTest::newRow("20 MB content") << QJsonObject{{"content", hugeText()}} << QStringList{hugeText(), "0"};
    }

    // Has its own body because the struct mixes a text with a list: the content comes first, then
    // the picture count and two strings for each picture.
    void bookingDescriptionReply()
    {
        QFETCH(QJsonObject, reply);
        QFETCH(QStringList, expected);
        const BookingDescriptionReply parsed = BookingDescriptionReply::parse(reply);
        QStringList out{parsed.content};
        // Wrapped in an optional just to reach the list overload of fields. It always holds a
        // value, so the count is always written.
        out += fields(std::optional(parsed.pictures));
        // QVERIFY instead of QCOMPARE, so that a failure does not print the 20 MB content. The
        // price is that it does not say which field differs.
        QVERIFY(out == expected);
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included after it. Without that include the program does not link.
QTEST_MAIN(TestHomeBookingDialogReplies)
#include "tst_home_booking_dialog_replies.moc"
