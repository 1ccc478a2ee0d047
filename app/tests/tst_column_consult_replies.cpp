// The parsers of the column's and the consultation tab's replies: each member
// absent, null, of another JSON type, a number where a text belongs and a text
// where a number belongs, and 20 MB long; what every field of the struct holds.
#include "static/net/ColumnReplies.h"
#include "static/net/ConsultReplies.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

namespace {
// The text is 20 * 1024 * 1024 = 20,971,520 characters, and QString keeps two bytes for each, so
// one copy takes about 40 MB in memory. Copies of the QString share that buffer, but each expected
// line that concatenates it allocates its own.
const QString Huge(20 * 1024 * 1024, QLatin1Char('x'));
// Undefined is not a value that JSON can hold. It serves here as a marker that with() turns into a
// missing member, which keeps "absent" apart from "null" in the tables.
const QJsonValue Absent(QJsonValue::Undefined);
const QJsonValue Null(QJsonValue::Null);
const QJsonValue AnObject(QJsonObject{{"text", "高血压"}});
const QJsonValue AnArray(QJsonArray{"高血压"});

// `object` with member `key` set to `value`, or removed when `value` is Absent.
QJsonObject with(QJsonObject object, const QString& key, const QJsonValue& value)
{
    // The object comes in by value, so the change lands in a copy and the shared constants such as
    // Post or Details stay intact for the next row.
    if (value.isUndefined())
        object.remove(key);
    else
        object.insert(key, value);
    return object;
}

// A list reply: `resultlist` holding `rows`.
QJsonObject listReply(const QJsonArray& rows)
{
    return {{"result", 1}, {"resultlist", rows}};
}

// An empty id shows as a word rather than as 0, so a test can tell an id that could not be read
// from an id that really is zero.
QString shownId(const std::optional<qint64>& id)
{
    return id ? QString::number(*id) : QStringLiteral("none");
}

// One struct per line, its fields in declaration order.
QString line(const QStringList& fields)
{
    // Empty fields keep their separators, so a lost value leaves a visible gap: "3" and "" give "3
    // | ". This is why several expected lines start or end with a separator.
    return fields.join(QStringLiteral(" | "));
}

// The fieldsOf overloads turn each parsed struct into text, so one QCOMPARE covers its fields
// together and a failure prints readable values. The overload is picked by the type that parse()
// returns. A list without rows gives an empty QStringList.
QStringList fieldsOf(const ColumnReplies::PostList& list)
{
    QStringList out;
    for (const ColumnReplies::Post& p : list.rows)
        out.append(line({QString::number(p.id), p.title, p.abstract, p.thumb, p.sharelink, p.qrcode,
                         QString::number(p.good), p.date}));
    return out;
}

QString fieldsOf(const ColumnReplies::Picture& picture)
{
    // Used both for the pictures of a post and for a stored picture. The separator stays when the
    // url is empty, so id 7 without a url shows as "7@".
    return QString::number(picture.id) + QLatin1Char('@') + picture.url;
}

// The order here fixes the field numbers that postDetails_data passes to its row lambda: 0 title,
// 1 content, 2 link, 3 thumb, 4 thumb id, 5 pictures. Reordering these entries means changing
// DetailsFields and those numbers too.
QStringList fieldsOf(const ColumnReplies::PostDetails& d)
{
    QStringList pictures;
    for (const ColumnReplies::Picture& picture : d.pictures)
        pictures.append(fieldsOf(picture));
    // A title without a value means that there is no post. The placeholder keeps that case apart
    // from a post whose title is the empty string, which shows as "".
    return {d.title.value_or(QStringLiteral("<no post>")),
            d.content,
            d.link,
            d.thumb,
            QString::number(d.thumbId),
            pictures.join(QLatin1Char(','))};
}

QString fieldsOf(const ColumnReplies::StoredPicture& stored)
{
    return stored.picture ? fieldsOf(*stored.picture) : QStringLiteral("<none>");
}

QString fieldsOf(const ColumnReplies::StoredVoice& voice)
{
    // The url is shown even when the voice was not stored, so the rows also check that it is empty
    // in that case.
    return line({voice.stored ? "stored" : "not stored", voice.url});
}

QStringList fieldsOf(const ConsultReplies::PatientList& list)
{
    QStringList out;
    for (const ConsultReplies::Patient& p : list.rows)
        out.append(line({p.uid, p.name, p.photo, p.lasttime, p.nexttime, p.isNew ? "new" : "read"}));
    return out;
}

QStringList fieldsOf(const ConsultReplies::TabList& list)
{
    QStringList out;
    for (const ConsultReplies::Tab& tab : list.rows)
        out.append(line({shownId(tab.id), tab.name}));
    return out;
}

QStringList fieldsOf(const ConsultReplies::QuestionPage& page)
{
    // The first line is the state of the page and is there even without questions. An empty list
    // and a missing list both have no rows, and this line is what tells them apart.
    QStringList out{line({page.listed ? "listed" : "no list", page.last ? "last" : "more"})};
    for (const ConsultReplies::QuestionRow& row : page.questions)
        out.append(line({shownId(row.qid), row.title, row.datetime}));
    return out;
}

QStringList fieldsOf(const ConsultReplies::QuestionDetails& q)
{
    // The lines come in a fixed order: the texts, the pictures on one line, then the answers with
    // one line each. A list of answers that is present but empty adds nothing, so the result is
    // then two lines long.
    QStringList out{line({q.title, q.datetime, q.tabname, q.content})};
    QStringList pictures;
    // value_or returns a new list by value, and the range-based for keeps that temporary alive
    // until the loop ends. A missing list is walked as an empty one, and the difference is
    // reported by the line appended after the loop.
    for (const ConsultReplies::QuestionPicture& picture : q.pictures.value_or(QList<ConsultReplies::QuestionPicture>()))
        pictures.append(picture.id + QLatin1Char('@') + picture.url);
    // An empty list shows as "pictures: " with nothing after it, which differs from the text for a
    // list that the reply did not hold.
    out.append(q.pictures ? QStringLiteral("pictures: ") + pictures.join(QLatin1Char(','))
                          : QStringLiteral("no picture list"));
    if (!q.answers)
        out.append(QStringLiteral("no answer list"));
    for (const ConsultReplies::Answer& a : q.answers.value_or(QList<ConsultReplies::Answer>()))
        out.append(line({a.aid, a.name, a.photo, a.text, a.datetime, a.byDoctor ? "doctor" : "other"}));
    return out;
}

const QJsonObject Post{{"id", 12},
                       {"title", "冬季保健"},
                       {"abstract", "摘要"},
                       {"thumb", "http://t/1.jpg"},
                       {"sharelink", "http://s/1"},
                       {"qrcode", "http://q/1"},
                       {"good", 3},
                       {"datetime", "2026-12-01 08:30:00"}};
// Post carries "2026-12-01 08:30:00" but the line ends in "2026-12-01": the parsed date of a post
// drops the time of day.
const QString PostLine = "12 | 冬季保健 | 摘要 | http://t/1.jpg | http://s/1 | http://q/1 | 3 | 2026-12-01";

// The first picture has its id as a number and the second as text, so the normal row already
// checks that both forms are read: they show as 7@ and 8@.
const QJsonObject Details{{"title", "康复操"},
                          {"content", "正文"},
                          {"link", "https://v/1.mp4"},
                          {"thumbid", 5},
                          {"thumb", "http://t/5.jpg"},
                          {"picturelist", QJsonArray{QJsonObject{{"id", 7}, {"url", "http://p/7.jpg"}},
                                                     QJsonObject{{"id", "8"}, {"url", "http://p/8.jpg"}}}}};
const QStringList DetailsFields{"康复操",         "正文", "https://v/1.mp4",
                                "http://t/5.jpg", "5",    "7@http://p/7.jpg,8@http://p/8.jpg"};

const QJsonObject Stored{{"result", 1}, {"id", 9}, {"picture", "http://p/9.jpg"}};

const QJsonObject Voice{{"result", 1}, {"url", "http://v/3.mp3"}};

// The uid is text here, so the row that sends it as a number is the deviating case. Both must give
// the same line.
const QJsonObject Patient{{"uid", "7"},          {"name", "王芳"},      {"photo", "http://p/u7.jpg"},
                          {"lasttime", "12-01"}, {"nexttime", "12-08"}, {"isnew", 1}};
const QString PatientLine = "7 | 王芳 | http://p/u7.jpg | 12-01 | 12-08 | new";

const QJsonObject Tab{{"id", 3}, {"tabname", "高血压"}};

// Unlike the date of a post, this datetime is expected back whole, with its time.
const QJsonObject Question{{"qid", 41}, {"title", "血压高怎么办"}, {"datetime", "2026-12-01 09:00"}};
const QString QuestionLine = "41 | 血压高怎么办 | 2026-12-01 09:00";

const QJsonObject Picture{{"id", 1}, {"url", "http://p/1.jpg"}};
// The aid is a number here but the parsed field is a text, so 5 is expected back as "5".
const QJsonObject Answer{{"aid", 5},           {"name", "李医生"},         {"photo", "http://p/d.jpg"},
                         {"answer", "多喝水"}, {"datetime", "2026-12-02"}, {"isdoctor", 1}};
const QString AnswerLine = "5 | 李医生 | http://p/d.jpg | 多喝水 | 2026-12-02 | doctor";

// Builds a whole reply around one picture and one answer, so that a row can change a member nested
// in either of them while the rest stays normal.
QJsonObject question(const QJsonObject& picture, const QJsonObject& answer)
{
    return {{"result", 1},
            {"title", "头晕"},
            {"datetime", "2026-12-01"},
            {"tabname", "高血压"},
            {"content", "最近头晕"},
            {"picturelist", QJsonArray{picture}},
            {"answerlist", QJsonArray{answer}}};
}
const QString QuestionTexts = "头晕 | 2026-12-01 | 高血压 | 最近头晕";

// List elements that are not objects.
const QJsonArray NotObjects{1, "答案", Null, AnArray};

// The columns of a list parser's table, its normal row (a list of `row`,
// parsed as `line`) and the rows where the list itself is unusable.
void addListRows(const QJsonObject& row, const QString& line)
{
    // QTest needs the columns before the first row, so a _data method calls this before it adds
    // rows of its own through memberRowsOf. The column names and types must match the QFETCH lines
    // of the test.
    QTest::addColumn<QJsonObject>("reply");
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("normal") << listReply({row}) << QStringList{line};
    QTest::newRow("list absent") << QJsonObject{{"result", 1}} << QStringList();
    QTest::newRow("list null") << QJsonObject{{"result", 1}, {"resultlist", Null}} << QStringList();
    // The object put in place of the list is itself a valid row. It must still give nothing: a
    // lone object is not taken for a list of one.
    QTest::newRow("list an object") << QJsonObject{{"result", 1}, {"resultlist", row}} << QStringList();
    // Adding `row` to the array appends it as one more element. The list then holds five elements,
    // a number, a text, a null, an array and the object, and just the last one yields a line.
    QTest::newRow("rows not objects left out") << listReply(NotObjects + row) << QStringList{line};
}

// Adds rows of a list of one `row` with one member changed: (name, key, value, parsed line).
auto memberRowsOf(const QJsonObject& row)
{
    // The lambda keeps its own copy of `row`, since it is returned and used after this function
    // has ended and must not depend on a reference parameter.
    return [row](const char* name, const QString& key, const QJsonValue& value, const QString& line) {
        QTest::newRow(name) << listReply({with(row, key, value)}) << QStringList{line};
    };
}
// The columns of a table of a reply shown on one line, and its rows with one
// member of `reply` changed: (name, key, value, parsed line).
auto oneLineRowsOf(const QJsonObject& reply)
{
    // Unlike memberRowsOf, this also adds the columns, so it has to run before any newRow of the
    // table, the "normal" row included, and once per table.
    QTest::addColumn<QJsonObject>("reply");
    QTest::addColumn<QString>("fields");
    return [reply](const char* name, const QString& key, const QJsonValue& value, const QString& line) {
        QTest::newRow(name) << with(reply, key, value) << line;
    };
}

// The test of such a table: the reply parsed into `Reply` shows as its line.
template <class Reply> void compareOneLine()
{
    // QFETCH finds the data by column name and type, so these two must stay the same as in
    // oneLineRowsOf. `Reply` needs a static parse() and a fieldsOf overload that returns a
    // QString.
    QFETCH(QJsonObject, reply);
    QFETCH(QString, fields);
    QCOMPARE(fieldsOf(Reply::parse(reply)), fields);
}
} // namespace

// QtTest runs each slot once for every row that the slot of the same name with _data has added. A
// new test therefore needs both slots, with matching names.
class TestColumnConsultReplies : public QObject {
    Q_OBJECT
private slots:
    void postList_data()
    {
        addListRows(Post, PostLine);
        const auto row = memberRowsOf(Post);
        // A post whose id cannot be read stays in the list with id 0. The pictures of a post
        // behave differently: those without a usable id are left out.
        const QString noId = "0 | 冬季保健 | 摘要 | http://t/1.jpg | http://s/1 | http://q/1 | 3 | 2026-12-01";
        row("id as text", "id", "12", PostLine);
        row("id absent", "id", Absent, noId);
        row("id null", "id", Null, noId);
        row("id an object", "id", AnObject, noId);
        // A fraction is not cut down to a whole id: 12.5 gives 0, not 12. Otherwise the row could
        // point at another post.
        row("id a fraction", "id", 12.5, noId);
        const QString noTitle = "12 |  | 摘要 | http://t/1.jpg | http://s/1 | http://q/1 | 3 | 2026-12-01";
        row("title a number", "title", 2026,
            "12 | 2026 | 摘要 | http://t/1.jpg | http://s/1 | http://q/1 | 3 | 2026-12-01");
        row("title absent", "title", Absent, noTitle);
        row("title null", "title", Null, noTitle);
        row("title an array", "title", AnArray, noTitle);
        const QString noAbstract = "12 | 冬季保健 |  | http://t/1.jpg | http://s/1 | http://q/1 | 3 | 2026-12-01";
        // The title accepts a number and shows its digits, but the abstract does not: 7 becomes an
        // empty text.
        row("abstract a number", "abstract", 7, noAbstract);
        row("abstract an object", "abstract", AnObject, noAbstract);
        row("share link null", "sharelink", Null,
            "12 | 冬季保健 | 摘要 | http://t/1.jpg |  | http://q/1 | 3 | 2026-12-01");
        const QString noGood = "12 | 冬季保健 | 摘要 | http://t/1.jpg | http://s/1 | http://q/1 | 0 | 2026-12-01";
        row("good as text", "good", "7",
            "12 | 冬季保健 | 摘要 | http://t/1.jpg | http://s/1 | http://q/1 | 7 | 2026-12-01");
        // The count is cut off, not rounded: 2.9 gives 2. This is looser than the id, where a
        // fraction counts as unreadable.
        row("good a fraction", "good", 2.9,
            "12 | 冬季保健 | 摘要 | http://t/1.jpg | http://s/1 | http://q/1 | 2 | 2026-12-01");
        row("good absent", "good", Absent, noGood);
        row("good null", "good", Null, noGood);
        row("good an object", "good", AnObject, noGood);
        const QString noDate = "12 | 冬季保健 | 摘要 | http://t/1.jpg | http://s/1 | http://q/1 | 3 | ";
        // A number is not turned into a date here, although the same kind of value in a question's
        // datetime is kept as its digits.
        row("date a number", "datetime", 20261201, noDate);
        row("date absent", "datetime", Absent, noDate);
        row("title of 20 MB", "title", Huge,
            "12 | " + Huge + " | 摘要 | http://t/1.jpg | http://s/1 | http://q/1 | 3 | 2026-12-01");
    }
    void postList()
    {
        QFETCH(QJsonObject, reply);
        QFETCH(QStringList, fields);
        QCOMPARE(fieldsOf(ColumnReplies::PostList::parse(reply)), fields);
    }

    void postDetails_data()
    {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<QStringList>("fields");
        // Changes one member of Details and one expected field, with `field` being an index from 0
        // to 5 into DetailsFields. The other five must stay normal, so each row also shows that a
        // bad member does not spoil its neighbours.
        const auto row = [](const char* name, const QString& key, const QJsonValue& value, int field,
                            const QString& expected) {
            QStringList fields = DetailsFields;
            fields[field] = expected;
            QTest::newRow(name) << with(Details, key, value) << fields;
        };
        QTest::newRow("normal") << Details << DetailsFields;
        QTest::newRow("empty reply") << QJsonObject{{"result", 1}} << QStringList{"<no post>", "", "", "", "0", ""};
        // Even without a post, the remaining fields are expected to be filled from the reply. Code
        // that uses the result has to look at the title to learn whether there is a post.
        row("title absent: no post", "title", Absent, 0, "<no post>");
        row("title null: no post", "title", Null, 0, "<no post>");
        // Stricter than the post list, where a title of 2026 is shown as "2026": in the details a
        // title that is not text means no post.
        row("title a number: no post", "title", 2026, 0, "<no post>");
        row("title an object: no post", "title", AnObject, 0, "<no post>");
        row("title empty", "title", "", 0, "");
        row("content a number", "content", 12, 1, "");
        row("content of 20 MB", "content", Huge, 1, Huge);
        row("link an array", "link", AnArray, 2, "");
        row("link null", "link", Null, 2, "");
        row("thumb a number", "thumb", 5, 3, "");
        row("thumb id as text", "thumbid", "5", 4, "5");
        row("thumb id absent", "thumbid", Absent, 4, "0");
        row("thumb id null", "thumbid", Null, 4, "0");
        row("thumb id an object", "thumbid", AnObject, 4, "0");
        // An id that cannot belong to a picture becomes 0, the same value as a missing one. This
        // holds for negative numbers, fractions, words and too large numbers alike.
        row("thumb id negative", "thumbid", -3, 4, "0");
        row("thumb id a fraction", "thumbid", 5.5, 4, "0");
        // The value is 2^32, one more than 4294967295, the largest number that fits into 32
        // unsigned bits.
        row("thumb id beyond a picture id", "thumbid", 4294967296.0, 4, "0");
        row("thumb id as words", "thumbid", "five", 4, "0");
        row("pictures absent", "picturelist", Absent, 5, "");
        row("pictures an object", "picturelist", Picture, 5, "");
        // Four of the five elements are dropped: a bare number, an object without an id, one with
        // id 0 and one with a null id. An id of 0 counts as none, in line with the 0 that stands
        // for an unreadable thumb id.
        row("pictures without usable ids left out", "picturelist",
            QJsonArray{1, QJsonObject{{"url", "http://p/x.jpg"}}, QJsonObject{{"id", 0}, {"url", "http://p/0.jpg"}},
                       QJsonObject{{"id", Null}}, Picture},
            5, "1@http://p/1.jpg");
        // A bad url does not remove the picture. It stays with its id and an empty url.
        row("picture url a number", "picturelist", QJsonArray{QJsonObject{{"id", 7}, {"url", 7}}}, 5, "7@");
    }
    void postDetails()
    {
        QFETCH(QJsonObject, reply);
        QFETCH(QStringList, fields);
        QCOMPARE(fieldsOf(ColumnReplies::PostDetails::parse(reply)), fields);
    }

    void storedPicture_data()
    {
        const auto row = oneLineRowsOf(Stored);
        QTest::newRow("normal") << Stored << "9@http://p/9.jpg";
        row("id as text", "id", "9", "9@http://p/9.jpg");
        row("id absent", "id", Absent, "<none>");
        row("id null", "id", Null, "<none>");
        // The picture needs a non-zero id as well as a text for its url, and if either is missing
        // there is no picture at all.
        row("id zero", "id", 0, "<none>");
        row("id an array", "id", AnArray, "<none>");
        row("id as words", "id", "nine", "<none>");
        row("picture absent", "picture", Absent, "<none>");
        row("picture null", "picture", Null, "<none>");
        row("picture a number", "picture", 9, "<none>");
        row("picture an object", "picture", AnObject, "<none>");
        row("picture empty", "picture", "", "9@");
        row("picture of 20 MB", "picture", Huge, "9@" + Huge);
    }
    void storedPicture() { compareOneLine<ColumnReplies::StoredPicture>(); }

    void storedVoice_data()
    {
        const auto row = oneLineRowsOf(Voice);
        QTest::newRow("normal") << Voice << "stored | http://v/3.mp3";
        QTest::newRow("no reply") << QJsonObject() << "not stored | ";
        // The result is read as a truth value, not compared with the number 1: the text "1" and
        // true count as stored, while 0, false, null and an empty text do not.
        row("result as text", "result", "1", "stored | http://v/3.mp3");
        row("result true", "result", true, "stored | http://v/3.mp3");
        // Voice still holds its url in this row, yet the expected url is empty: it is not taken
        // over unless the result says that the voice was stored.
        row("result absent", "result", Absent, "not stored | ");
        row("result null", "result", Null, "not stored | ");
        row("result zero", "result", 0, "not stored | ");
        row("result false", "result", false, "not stored | ");
        row("result empty text", "result", "", "not stored | ");
        // A missing url does not undo the stored state, in contrast to a stored picture, which is
        // dropped without its url. Callers can therefore meet a stored voice with an empty url.
        row("url absent", "url", Absent, "stored | ");
        row("url null", "url", Null, "stored | ");
        row("url a number", "url", 3, "stored | ");
        row("url an object", "url", AnObject, "stored | ");
        row("url an array", "url", AnArray, "stored | ");
        row("url of 20 MB", "url", Huge, "stored | " + Huge);
    }
    void storedVoice() { compareOneLine<ColumnReplies::StoredVoice>(); }

    void patientList_data()
    {
        addListRows(Patient, PatientLine);
        const auto row = memberRowsOf(Patient);
        row("uid a number", "uid", 7, PatientLine);
        // The patient is kept with an empty uid, and the line then starts with the separator.
        row("uid absent", "uid", Absent, " | 王芳 | http://p/u7.jpg | 12-01 | 12-08 | new");
        row("uid null", "uid", Null, " | 王芳 | http://p/u7.jpg | 12-01 | 12-08 | new");
        row("uid an object", "uid", AnObject, " | 王芳 | http://p/u7.jpg | 12-01 | 12-08 | new");
        // A name sent as a number is shown as the number.
        row("name a number", "name", 2026, "7 | 2026 | http://p/u7.jpg | 12-01 | 12-08 | new");
        row("name absent", "name", Absent, "7 |  | http://p/u7.jpg | 12-01 | 12-08 | new");
        row("name null", "name", Null, "7 |  | http://p/u7.jpg | 12-01 | 12-08 | new");
        row("name an array", "name", AnArray, "7 |  | http://p/u7.jpg | 12-01 | 12-08 | new");
        row("name of 20 MB", "name", Huge, "7 | " + Huge + " | http://p/u7.jpg | 12-01 | 12-08 | new");
        row("photo a number", "photo", 7, "7 | 王芳 |  | 12-01 | 12-08 | new");
        row("last time an object", "lasttime", AnObject, "7 | 王芳 | http://p/u7.jpg |  | 12-08 | new");
        row("next time null", "nexttime", Null, "7 | 王芳 | http://p/u7.jpg | 12-01 |  | new");
        // Any text that is not empty counts as true here, so "0" still marks the patient as new,
        // whereas the number 0 in the next row does not.
        row("new as text 0 (true)", "isnew", "0", PatientLine);
        row("new 0", "isnew", 0, "7 | 王芳 | http://p/u7.jpg | 12-01 | 12-08 | read");
        row("new absent", "isnew", Absent, "7 | 王芳 | http://p/u7.jpg | 12-01 | 12-08 | read");
        row("new null", "isnew", Null, "7 | 王芳 | http://p/u7.jpg | 12-01 | 12-08 | read");
    }
    void patientList()
    {
        QFETCH(QJsonObject, reply);
        QFETCH(QStringList, fields);
        QCOMPARE(fieldsOf(ConsultReplies::PatientList::parse(reply)), fields);
    }

    void tabList_data()
    {
        addListRows(Tab, "3 | 高血压");
        const auto row = memberRowsOf(Tab);
        row("id as text", "id", "3", "3 | 高血压");
        // An unreadable id leaves the optional empty instead of becoming 0 as it does for a post,
        // and the tab stays in the list with its caption.
        row("id as words", "id", "three", "none | 高血压");
        row("id absent", "id", Absent, "none | 高血压");
        row("id null", "id", Null, "none | 高血压");
        row("id a fraction", "id", 3.5, "none | 高血压");
        row("id an object", "id", AnObject, "none | 高血压");
        // A caption sent as a number is shown as the number.
        row("caption a number", "tabname", 12, "3 | 12");
        row("caption absent", "tabname", Absent, "3 | ");
        row("caption null", "tabname", Null, "3 | ");
        row("caption an array", "tabname", AnArray, "3 | ");
        row("caption of 20 MB", "tabname", Huge, "3 | " + Huge);
    }
    void tabList()
    {
        QFETCH(QJsonObject, reply);
        QFETCH(QStringList, fields);
        QCOMPARE(fieldsOf(ConsultReplies::TabList::parse(reply)), fields);
    }

    void questionPage_data()
    {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<QStringList>("fields");
        // The list holds one row here, so the state line is "listed | more" whatever the changed
        // member is. A bad member affects its own row and not the paging.
        const auto row = [](const char* name, const QString& key, const QJsonValue& value, const QString& expected) {
            QTest::newRow(name) << listReply({with(Question, key, value)}) << QStringList{"listed | more", expected};
        };
        QTest::newRow("normal") << listReply({Question}) << QStringList{"listed | more", QuestionLine};
        // An empty list is what marks the last page. An absent, null or wrongly typed list gives
        // "no list | more" instead, so a broken reply is not mistaken for the end of the
        // questions.
        QTest::newRow("empty list: the last page") << listReply({}) << QStringList{"listed | last"};
        QTest::newRow("list absent") << QJsonObject{{"result", 1}} << QStringList{"no list | more"};
        QTest::newRow("list null") << QJsonObject{{"result", 1}, {"resultlist", Null}} << QStringList{"no list | more"};
        QTest::newRow("list an object") << QJsonObject{{"result", 1}, {"resultlist", Question}}
                                        << QStringList{"no list | more"};
        // Not empty, so not the last page, though nothing in it is a row.
        QTest::newRow("rows not objects left out") << listReply(NotObjects) << QStringList{"listed | more"};
        row("qid as text", "qid", "41", QuestionLine);
        row("qid as words", "qid", "q41", "none | 血压高怎么办 | 2026-12-01 09:00");
        row("qid absent", "qid", Absent, "none | 血压高怎么办 | 2026-12-01 09:00");
        row("qid null", "qid", Null, "none | 血压高怎么办 | 2026-12-01 09:00");
        row("qid an array", "qid", AnArray, "none | 血压高怎么办 | 2026-12-01 09:00");
        row("title a number", "title", 2026, "41 | 2026 | 2026-12-01 09:00");
        row("title an object", "title", AnObject, "41 |  | 2026-12-01 09:00");
        row("title null", "title", Null, "41 |  | 2026-12-01 09:00");
        // The datetime of a question is treated as a text to show, so a number comes back as its
        // digits.
        row("date a number", "datetime", 20261201, "41 | 血压高怎么办 | 20261201");
        row("date absent", "datetime", Absent, "41 | 血压高怎么办 | ");
        row("title of 20 MB", "title", Huge, "41 | " + Huge + " | 2026-12-01 09:00");
    }
    void questionPage()
    {
        QFETCH(QJsonObject, reply);
        QFETCH(QStringList, fields);
        QCOMPARE(fieldsOf(ConsultReplies::QuestionPage::parse(reply)), fields);
    }

    void questionDetails_data()
    {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<QStringList>("fields");
        const QJsonObject normal = question(Picture, Answer);
        const QString pictures = "pictures: 1@http://p/1.jpg";
        // Three helpers for three levels of the reply: this one changes a member at the top,
        // `picture` one inside the only picture and `answer` one inside the only answer. They
        // capture by reference, which is fine because they are used only within this method.
        const auto texts = [&](const char* name, const QString& key, const QJsonValue& value, const QString& line) {
            QTest::newRow(name) << with(normal, key, value) << QStringList{line, pictures, AnswerLine};
        };
        const auto picture = [&](const char* name, const QString& key, const QJsonValue& value, const QString& line) {
            QTest::newRow(name) << question(with(Picture, key, value), Answer)
                                << QStringList{QuestionTexts, "pictures: " + line, AnswerLine};
        };
        // Takes a list of lines because the answer may be dropped. An empty list then means that
        // nothing follows the pictures line, not even "no answer list", since the list itself was
        // there.
        const auto answer = [&](const char* name, const QString& key, const QJsonValue& value,
                                const QStringList& lines) {
            QTest::newRow(name) << question(Picture, with(Answer, key, value))
                                << QStringList{QuestionTexts, pictures} + lines;
        };
        QTest::newRow("normal") << normal << QStringList{QuestionTexts, pictures, AnswerLine};
        texts("title a number", "title", 2026, "2026 | 2026-12-01 | 高血压 | 最近头晕");
        texts("title absent", "title", Absent, " | 2026-12-01 | 高血压 | 最近头晕");
        texts("title null", "title", Null, " | 2026-12-01 | 高血压 | 最近头晕");
        texts("tab a number", "tabname", 12, "头晕 | 2026-12-01 | 12 | 最近头晕");
        texts("content an object", "content", AnObject, "头晕 | 2026-12-01 | 高血压 | ");
        texts("content of 20 MB", "content", Huge, "头晕 | 2026-12-01 | 高血压 | " + Huge);
        QTest::newRow("picture list absent")
            << with(normal, "picturelist", Absent) << QStringList{QuestionTexts, "no picture list", AnswerLine};
        QTest::newRow("picture list an object")
            << with(normal, "picturelist", Picture) << QStringList{QuestionTexts, "no picture list", AnswerLine};
        QTest::newRow("pictures not objects left out")
            << with(normal, "picturelist", NotObjects + Picture) << QStringList{QuestionTexts, pictures, AnswerLine};
        picture("picture id as text", "id", "1", "1@http://p/1.jpg");
        // A picture of a question stays without a usable id, with an empty text in its place,
        // while a picture of a post would be left out.
        picture("picture id absent", "id", Absent, "@http://p/1.jpg");
        picture("picture id an object", "id", AnObject, "@http://p/1.jpg");
        picture("picture url a number", "url", 1, "1@");
        picture("picture url null", "url", Null, "1@");
        QTest::newRow("answer list absent")
            << with(normal, "answerlist", Absent) << QStringList{QuestionTexts, pictures, "no answer list"};
        QTest::newRow("answer list null")
            << with(normal, "answerlist", Null) << QStringList{QuestionTexts, pictures, "no answer list"};
        QTest::newRow("answers not objects left out")
            << with(normal, "answerlist", NotObjects + Answer) << QStringList{QuestionTexts, pictures, AnswerLine};
        // An answer without a text to show is not an answer.
        answer("answer text absent: left out", "answer", Absent, {});
        answer("answer text null: left out", "answer", Null, {});
        answer("answer text an object: left out", "answer", AnObject, {});
        answer("answer text empty: left out", "answer", "", {});
        // Two spaces are not an empty string, so this row needs a check that ignores white space.
        // A test for emptiness alone would let the answer through.
        answer("answer text blank: left out", "answer", "  ", {});
        answer("answer text a number", "answer", 120, {"5 | 李医生 | http://p/d.jpg | 120 | 2026-12-02 | doctor"});
        answer("answer text of 20 MB", "answer", Huge,
               {"5 | 李医生 | http://p/d.jpg | " + Huge + " | 2026-12-02 | doctor"});
        answer("aid as text", "aid", "5", {AnswerLine});
        // Just the text decides whether an answer is kept. A missing aid, name or photo leaves an
        // empty field in the line.
        answer("aid null", "aid", Null, {" | 李医生 | http://p/d.jpg | 多喝水 | 2026-12-02 | doctor"});
        answer("name a number", "name", 2026, {"5 | 2026 | http://p/d.jpg | 多喝水 | 2026-12-02 | doctor"});
        answer("name an array", "name", AnArray, {"5 |  | http://p/d.jpg | 多喝水 | 2026-12-02 | doctor"});
        answer("photo a number", "photo", 1, {"5 | 李医生 |  | 多喝水 | 2026-12-02 | doctor"});
        answer("date a number", "datetime", 20261202, {"5 | 李医生 | http://p/d.jpg | 多喝水 | 20261202 | doctor"});
        answer("by doctor 0", "isdoctor", 0, {"5 | 李医生 | http://p/d.jpg | 多喝水 | 2026-12-02 | other"});
        answer("by doctor absent", "isdoctor", Absent, {"5 | 李医生 | http://p/d.jpg | 多喝水 | 2026-12-02 | other"});
        answer("by doctor as text 0 (true)", "isdoctor", "0", {AnswerLine});
    }
    void questionDetails()
    {
        QFETCH(QJsonObject, reply);
        QFETCH(QStringList, fields);
        QCOMPARE(fieldsOf(ConsultReplies::QuestionDetails::parse(reply)), fields);
    }
};

// The guiless main creates a QCoreApplication, so the test runs without a display. The moc file
// included after it carries the meta-object code for the Q_OBJECT class defined in this source
// file, and QtTest finds the slots through it.
QTEST_GUILESS_MAIN(TestColumnConsultReplies)
#include "tst_column_consult_replies.moc"
