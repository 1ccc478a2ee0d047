// The web pages the app opens, the statistics page's record, the request journal,
// media byte ranges and the demo controls that act on a running server's data.
#include "StoreAccess.h"
#include "TestMedia.h"
#include "TestServer.h"
#include "http/FormCodec.h"
#include "pages/HtmlPage.h"
#include "static/theme/Theme.h"

#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString Did = u"1"_s;
// Passed by hand to send() with the bodies that FormCodec::encode() makes, and to posts whose body
// is empty.
const QByteArray Form = "application/x-www-form-urlencoded";

// One chart of the statistics page, read back from its SVG: each plotted point turned
// into a count by the chart's own axis (its 0 line and its top line).
struct PlottedChart {
    // Tells a page without this chart from a chart that is there but has no line, since values is
    // empty in both cases.
    bool found = false;
    // Read back from drawing coordinates and so not exact whole numbers; compare with a tolerance
    // or round first.
    QList<double> values;
    // In the order of the drawing. The tests take the last one as the newest step.
    QStringList stepLabels;
    bool saysNoData = false;
};

// Fills in as much as the drawing offers. Without the chart nothing is set. Without a line, or
// with fewer than two ticks to form a scale, values stays empty while the labels and saysNoData
// are already in place, which is what the test for a doctor without data looks at.
PlottedChart plottedChart(const QString& html, const QString& title)
{
    PlottedChart chart;
    // The title is escaped because it becomes part of the pattern. The shortest match ends at the
    // first closing svg tag; a greedy one would run on into the charts that follow and mix their
    // ticks with this one's.
    const QRegularExpression svgPattern(
        u"<svg class=\"chart\"[^>]*aria-label=\"%1\"[^>]*>(.*?)</svg>"_s.arg(QRegularExpression::escape(title)),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch svg = svgPattern.match(html);
    if (!svg.hasMatch())
        return chart;
    chart.found = true;
    const QString drawing = svg.captured(1);
    // One tick is a line and its number: the line's y1 gives the height on the page, the text the
    // count that this height stands for.
    static const QRegularExpression tick(
        u"<g class=\"tick\"><line [^>]*y1=\"([0-9.]+)\"[^>]*/><text[^>]*>([0-9]+)</text></g>"_s);
    QList<std::pair<double, double>> ticks; // (y, value)
    for (auto it = tick.globalMatch(drawing); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        ticks.append({m.captured(1).toDouble(), m.captured(2).toDouble()});
    }
    static const QRegularExpression step(u"<text class=\"step\"[^>]*>([^<]*)</text>"_s);
    for (auto it = step.globalMatch(drawing); it.hasNext();)
        chart.stepLabels.append(it.next().captured(1));
    chart.saysNoData = drawing.contains(u">暂无数据</text>"_s);
    static const QRegularExpression points(u"<polyline class=\"series\" points=\"([^\"]*)\""_s);
    const QRegularExpressionMatch line = points.match(drawing);
    if (!line.hasMatch() || ticks.size() < 2)
        return chart;
    // Relies on the ticks being drawn from the 0 line upwards, so that the first and the last one
    // span the whole axis.
    const auto [zeroY, zero] = ticks.first();
    const auto [topY, top] = ticks.last();
    for (const QString& point : line.captured(1).split(u' ', Qt::SkipEmptyParts)) {
        // Takes what follows the comma: "40,110" gives 110. The x position is not needed, as the
        // points come in step order.
        const double y = point.section(u',', 1).toDouble();
        // Linear between the two ticks. With 0 at y = 200 and 10 at y = 20, a point at y = 110
        // gives 0 + (110 - 200) * 10 / (20 - 200) = 5. The negative divisor accounts for y growing
        // downwards in SVG.
        chart.values.append(zero + (y - zeroY) * (top - zero) / (topY - zeroY));
    }
    return chart;
}

// What the store holds for doctor 1 in each of `steps` spans of `days` days from `first`.
QList<double> storedCounts(const TestServer& server, const QString& table, const QString& column,
                           const QString& condition, const QDate& first, int steps, int days)
{
    QList<double> counts;
    for (int i = 0; i < steps; ++i) {
        // The spans are half open, so a row on an edge belongs to one span. With 7 days from
        // 2025-12-22, step 0 runs up to but not including 2025-12-29, and step 1 begins with that
        // day.
        const QString from = first.addDays(qint64(i) * days).toString(Qt::ISODate);
        const QString to = first.addDays(qint64(i + 1) * days).toString(Qt::ISODate);
        // The table, column and condition are pasted into the statement, so they must be fixed
        // texts from the tests; just the dates are bound. The condition follows the last
        // placeholder directly and must be empty or begin with a space, as in " AND from_doctor =
        // 0".
        counts.append(databaseValue(server,
                                    u"SELECT COUNT(*) FROM %1 WHERE doctor_id = 1 AND %2 >= ? AND %2 < ?%3"_s.arg(
                                        table, column, condition),
                                    {from, to})
                          .toDouble());
    }
    return counts;
}

// A failed check returns from this function alone, and the calling test runs on. The sizes are
// compared before the loop, which uses one index for both lists.
void verifyPlotted(const PlottedChart& chart, const QList<double>& stored)
{
    QVERIFY(chart.found);
    QVERIFY(!chart.saysNoData);
    QCOMPARE(chart.values.size(), stored.size());
    // The tolerance absorbs the rounding of the drawn coordinates, yet is far below 1, so a count
    // that is off by one still fails.
    for (int i = 0; i < stored.size(); ++i)
        QVERIFY2(qAbs(chart.values[i] - stored[i]) < 0.05,
                 qPrintable(u"step %1: plotted %2, stored %3"_s.arg(i).arg(chart.values[i]).arg(stored[i])));
}

} // namespace

class PagesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void page_data();
    void page();
    void textsAreEscaped();
    void registration_data();
    void registration();
    void passwordChange();
    void signOutEndsTheSession();
    void postPageCountsReadsAndPraise();
    void qrCode();
    void warningPageNeedsTicket();
    void patientHistoryShowsOnePatient();
    void patientHistoryOnlyForTheirDoctor_data();
    void patientHistoryOnlyForTheirDoctor();
    void statisticsQueries();
    void statisticsChartsPlotTheStoredCounts();
    void statisticsChartsOfADoctorWithoutData();
    void journal();
    void journalHidesPasswords_data();
    void journalHidesPasswords();
    void mediaRanges_data();
    void mediaRanges();
    void openingControls();
    void badControlCommands_data();
    void badControlCommands();

private:
    static void verifyTypeSizes(const QString& html);
    // Cuts by length and does not compare, so it fits addresses given out by m_server and no other
    // server's.
    QString path(const QString& address) const { return address.mid(m_server.base().size()); }
    QJsonObject opening();
    QJsonObject article(qint64 id);
    QJsonArray bookings();

    // One server for all the test functions, which run in the order declared, so what one of them
    // adds or changes is there for the next. Tests therefore compare before and after, use doctors
    // of their own, or start another server.
    TestServer m_server;
    std::unique_ptr<TestClient> m_doctor;
};

void PagesTest::initTestCase()
{
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
    m_doctor = std::make_unique<TestClient>(m_server);
    QVERIFY(m_doctor->login());
}

// Asks the server anew on each call, so a change made by a control command shows in the next
// reply.
QJsonObject PagesTest::opening()
{
    return m_doctor->post(u"loadopenning_doctor.php"_s, {}, u"rand=0.25"_s).json;
}

// Reads the list anew on each call, so that calls before and after an action show what it changed.
// An unknown id gives an empty object, whose numbers read as 0.
QJsonObject PagesTest::article(qint64 id)
{
    for (const QJsonValue& row :
         m_doctor->list(u"doctor_article_list.php"_s,
                        {{u"did"_s, Did}, {u"cid"_s, u"1"_s}, {u"page"_s, u"1"_s}, {u"amount"_s, u"-1"_s}}))
        if (row[u"id"_s].toInteger() == id)
            return row.toObject();
    return {};
}

QJsonArray PagesTest::bookings()
{
    return m_doctor->list(u"doctor_booking_search.php"_s,
                          {{u"did"_s, Did}, {u"status"_s, u"0"_s}, {u"page"_s, u"1"_s}, {u"amount"_s, u"-1"_s}});
}

// A path that begins with @ names a member of the opening reply, and the page opened is the one
// whose address stands there. That way the addresses given to the app are tested along with the
// pages.
void PagesTest::page_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("absent");
    QTest::newRow("registration") << u"/kovrim/infocenter/doctorindex.html"_s << false << 200
                                  << QStringList{u"医生注册"_s, u"name=\"account\""_s} << QStringList{};
    QTest::newRow("password reset") << u"/quorina/html/password.reset.php"_s << false << 200
                                    << QStringList{u"修改密码"_s, u"name=\"oldpassword\""_s} << QStringList{};
    QTest::newRow("agreement") << u"@agreementurl"_s << false << 200 << QStringList{u"用户服务协议"_s, u"患者隐私"_s}
                               << QStringList{};
    QTest::newRow("contact") << u"@contacturl"_s << false << 200 << QStringList{u"联系我们"_s, u"400-820-2026"_s}
                             << QStringList{};
    QTest::newRow("download") << u"@apk"_s << false << 200 << QStringList{u"Android 版"_s, u"1.1.4"_s} << QStringList{};
    QTest::newRow("own profile") << u"/quorina/html/myInfo.php"_s << true << 200
                                 << QStringList{u"林思远"_s, u"青禾市第一人民医院"_s, u"8 位"_s, u"账户名"_s}
                                 << QStringList{};
    QTest::newRow("profile, no session") << u"/quorina/html/myInfo.php"_s << false << 401
                                         << QStringList{u"请先在应用中登录"_s} << QStringList{};
    // Naming a doctor in the address does not replace the session: the answer is 401 and contains
    // neither the name nor the account label.
    QTest::newRow("profile by id, no session")
        << u"/quorina/html/myInfo.php?uuid=1"_s << false << 401 << QStringList{u"请先在应用中登录"_s}
        << QStringList{u"林思远"_s, u"账户名"_s};
    // This page opens without a session. It shows the doctor's name but must not show the account
    // label, which belongs to the profile page.
    QTest::newRow("statistics") << u"/quorina/panel/statistics_app.php?uuid=1"_s << false << 200
                                << QStringList{u"林思远"_s, u"第 1 名"_s, u"博客文章"_s} << QStringList{u"账户名"_s};
    QTest::newRow("statistics, no doctor") << u"/quorina/panel/statistics_app.php?uuid=77"_s << false << 404
                                           << QStringList{u"没有找到该医生"_s} << QStringList{};
    // Signed in but without a uid, so the page asks to be opened from a booking. The absent texts
    // make sure that it does not fall back on showing some patient.
    QTest::newRow("patient history, no patient")
        << u"/quorina/html/version.php"_s << true << 400 << QStringList{u"请从预约详情中打开"_s}
        << QStringList{u"王小梅"_s, u"已执行"_s};
    QTest::newRow("patient history, no session")
        << u"/quorina/html/version.php"_s << false << 401 << QStringList{u"登录已失效"_s} << QStringList{};
    QTest::newRow("post") << u"/quorina/html/article.php?id=2"_s << false << 200 << QStringList{u"读懂你的血脂化验单"_s}
                          << QStringList{};
    QTest::newRow("no such post") << u"/quorina/html/article.php?id=999"_s << false << 404
                                  << QStringList{u"文章不存在"_s} << QStringList{};
}

void PagesTest::page()
{
    QFETCH(QString, path);
    QFETCH(bool, signedIn);
    QFETCH(int, status);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, absent);
    // "@agreementurl" becomes the member "agreementurl", then its address, then the path of that
    // address. this-> is needed because the fetched variable `path` hides the method of that name.
    if (path.startsWith(u'@'))
        path = this->path(opening()[path.mid(1)].toString());
    // Does not sign in and is used for the rows where signedIn is false, so that m_doctor's cookie
    // is not sent along.
    TestClient anonymous(m_server);
    const TestClient::Reply reply = (signedIn ? *m_doctor : anonymous).get(path);
    QCOMPARE(reply.status, status);
    QCOMPARE(reply.header("content-type"), QByteArray("text/html; charset=utf-8"));
    const QString html = QString::fromUtf8(reply.body);
    QCOMPARE(html.toUtf8(), reply.body); // valid UTF-8
    QVERIFY(html.startsWith(u"<!DOCTYPE html>"_s));
    QVERIFY(html.contains(u"<html lang=\"zh-CN\">"_s));
    QVERIFY(html.contains(u"<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"_s));
    verifyTypeSizes(html);
    for (const QString& text : texts)
        QVERIFY2(html.contains(text), qPrintable(text));
    for (const QString& text : absent)
        QVERIFY2(!html.contains(text), qPrintable(text));
}

// A page's type is the app's: each size in the app's design units, one unit being a
// 720th of the width, and no size in pixels of its own.
void PagesTest::verifyTypeSizes(const QString& html)
{
    // On a screen 360 px wide the unit is 360 / 720 = 0.5 px, so a size of 30 units comes out as
    // 15 px. From 720 px on the unit stays at 1 px and the text stops growing.
    QVERIFY(html.contains(u"--u: calc(min(100vw, 720px) / 720)"_s));
    // Taken from the app's own theme header, so changing a size there without changing the pages
    // fails here.
    const QList<std::pair<QString, double>> sizes{{u"title"_s, Theme::FontTitle},
                                                  {u"body"_s, Theme::FontBody},
                                                  {u"small"_s, Theme::FontSmall},
                                                  {u"tiny"_s, Theme::FontTiny}};
    for (const auto& [name, size] : sizes) {
        // arg() prints a whole number without decimals, so a size of 28 gives "calc(28 *
        // var(--u))". The pages must write it in the same way, spaces included.
        const QString declared = u"--font-%1: calc(%2 * var(--u))"_s.arg(name).arg(size);
        QVERIFY2(html.contains(declared), qPrintable(declared));
    }
    static const QRegularExpression fixedFont(u"font(-size)?:\\s*[0-9.]+(px|pt|em|rem)"_s);
    const QRegularExpressionMatch fixed = fixedFont.match(html);
    QVERIFY2(!fixed.hasMatch(), qPrintable(fixed.captured()));
}

// Covers text between tags, a post's title and body, and a value inside an attribute. A new doctor
// is used so that the markup does not end up among the demo doctor's posts.
void PagesTest::textsAreEscaped()
{
    const QString name = u"<img src=x onerror=alert(1)>"_s;
    TestClient client(m_server);
    QVERIFY(client.registerDoctor(u"markup.doctor"_s, u"markup-pass-1"_s, name));
    QVERIFY(client.login(u"markup.doctor"_s, u"markup-pass-1"_s));
    QString html = QString::fromUtf8(client.get(u"/quorina/html/myInfo.php"_s).body);
    // Both halves are needed: the escaped form proves that the name is shown at all, the missing
    // raw form that it is not shown a second time unescaped.
    QVERIFY(html.contains(u"&lt;img src=x onerror=alert(1)&gt;"_s));
    QVERIFY(!html.contains(name));

    // Starts with a quote and a bracket, so it would also close an attribute and its tag if the
    // page put the title into one unescaped.
    const QString title = u"\"><script>alert('t')</script>"_s;
    const TestClient::Reply added = client.post(u"add_article.php"_s, {{u"did"_s, client.doctorId()},
                                                                       {u"type"_s, u"1"_s},
                                                                       {u"title"_s, title},
                                                                       {u"content"_s, u"<b>正文</b>"_s},
                                                                       {u"link"_s, {}},
                                                                       {u"thumb"_s, u"0"_s},
                                                                       {u"abstract"_s, {}},
                                                                       {u"keyword"_s, {}}});
    QVERIFY(added.ok());
    html =
        QString::fromUtf8(client.get(u"/quorina/html/article.php?id=%1"_s.arg(added.json[u"id"_s].toInteger())).body);
    QVERIFY(html.contains(u"&quot;&gt;&lt;script&gt;alert(&#39;t&#39;)&lt;/script&gt;"_s));
    QVERIFY(html.contains(u"&lt;b&gt;正文&lt;/b&gt;"_s));
    // Looks for the bare tag and not just for the typed title, so this also requires that the page
    // has no such tag of its own.
    QVERIFY(!html.contains(u"<script>"_s));

    // A refused registration shows the typed values again, escaped inside the attribute.
    const QByteArray body = FormCodec::encode({{u"account"_s, u"\"><b>x"_s},
                                               {u"password"_s, u"12345678"_s},
                                               {u"password2"_s, u"12345678"_s},
                                               {u"name"_s, u"a"_s}});
    // Both passwords are equal and have 8 characters, the minimum, so it is the account with its
    // quote and brackets that gets the form refused.
    html = QString::fromUtf8(client.send("POST", u"/kovrim/infocenter/doctorindex.html"_s, body, Form).body);
    QVERIFY(html.contains(u"value=\"&quot;&gt;&lt;b&gt;x\""_s));
}

// Each refused row breaks one rule and keeps the others, so the message can be put down to that
// rule.
void PagesTest::registration_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("again");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("problem"); // empty: registered
    QTest::newRow("registered") << u"new.doctor"_s << u"a-good-pass"_s << u"a-good-pass"_s << u"钱医生"_s << QString();
    // The password differs from the demo user's. The failed sign-in at the end of the test then
    // also shows that the existing account did not take on the new password.
    QTest::newRow("name taken") << TestClient::demoUser() << u"a-good-pass"_s << u"a-good-pass"_s << u"钱医生"_s
                                << u"该账户名已被注册"_s;
    QTest::newRow("blank account") << u"   "_s << u"a-good-pass"_s << u"a-good-pass"_s << u"钱医生"_s
                                   << u"账户名须为 3 到 32 位字母、数字或 _ . @ -"_s;
    // Seven characters, one fewer than the minimum.
    QTest::newRow("short password") << u"short.pass"_s << u"1234567"_s << u"1234567"_s << u"钱医生"_s
                                    << u"密码长度须为 8 到 128 位"_s;
    // The two differ just in the case of the last letter, so a comparison that ignores case would
    // let this row through.
    QTest::newRow("passwords differ") << u"differ.pass"_s << u"a-good-pass"_s << u"a-good-pasS"_s << u"钱医生"_s
                                      << u"两次输入的密码不一致"_s;
    // A single space counts as no name, so the name cannot be checked for emptiness alone.
    QTest::newRow("no name") << u"no.name"_s << u"a-good-pass"_s << u"a-good-pass"_s << u" "_s
                             << u"请填写姓名（最多 32 个字）"_s;
}

void PagesTest::registration()
{
    QFETCH(QString, account);
    QFETCH(QString, password);
    QFETCH(QString, again);
    QFETCH(QString, name);
    QFETCH(QString, problem);
    TestClient client(m_server);
    const QByteArray body = FormCodec::encode(
        {{u"account"_s, account}, {u"password"_s, password}, {u"password2"_s, again}, {u"name"_s, name}});
    const TestClient::Reply reply = client.send("POST", u"/kovrim/infocenter/doctorindex.html"_s, body, Form);
    QCOMPARE(reply.status, problem.isEmpty() ? 200 : 400);
    QVERIFY(QString::fromUtf8(reply.body).contains(problem.isEmpty() ? u"注册成功"_s : problem));
    // The sign-in must succeed exactly when the registration did. A refusal that stored the
    // account all the same would be noticed here.
    QCOMPARE(client.login(account, password), problem.isEmpty());
}

void PagesTest::passwordChange()
{
    TestClient client(m_server);
    QVERIFY(client.registerDoctor(u"changing.doctor"_s, u"first-pass-1"_s, u"孙医生"_s));
    QVERIFY(client.login(u"changing.doctor"_s, u"first-pass-1"_s));
    // The address carries a ticket obtained under the old password. It is kept to be tried again
    // after the change.
    const QString warnings = path(
        client.post(u"doctor_notification.php"_s, {{u"did"_s, client.doctorId()}}).json[u"warningurl"_s].toString());
    // Shows that the ticket works before the change; otherwise the 401 further down would prove
    // nothing.
    QCOMPARE(TestClient(m_server).get(warnings).status, 200);
    // Sends the new password in both fields, so the refusals below are not about differing
    // entries. Returns the page's text and leaves the judging to the caller.
    auto change = [&](const QString& old, const QString& next) {
        const QByteArray body = FormCodec::encode({{u"account"_s, u"changing.doctor"_s},
                                                   {u"oldpassword"_s, old},
                                                   {u"newpassword"_s, next},
                                                   {u"newpassword2"_s, next}});
        return QString::fromUtf8(client.send("POST", u"/quorina/html/password.reset.php"_s, body, Form).body);
    };
    // The two refused attempts come first and must leave the password as it was. If one of them
    // had taken effect, the third, which gives the first password again, would be refused.
    QVERIFY(change(u"not-the-password"_s, u"second-pass-2"_s).contains(u"账户名或密码错误"_s));
    QVERIFY(change(u"first-pass-1"_s, u"short"_s).contains(u"密码长度须为 8 到 128 位"_s));
    QVERIFY(change(u"first-pass-1"_s, u"second-pass-2"_s).contains(u"密码已修改"_s));

    // The session opened with the old password has ended, and so has its page ticket.
    QCOMPARE(client.post(u"doctor_ranking.php"_s, {{u"did"_s, client.doctorId()}}).msg(), u"登录已失效，请重新登录"_s);
    QCOMPARE(TestClient(m_server).get(warnings).status, 401);
    // The old password has to fail and the new one to work; either check alone would miss a server
    // that accepts both or neither.
    QVERIFY(!client.login(u"changing.doctor"_s, u"first-pass-1"_s));
    QVERIFY(client.login(u"changing.doctor"_s, u"second-pass-2"_s));
}

void PagesTest::signOutEndsTheSession()
{
    TestClient leaving(m_server), staying(m_server);
    QVERIFY(leaving.registerDoctor(u"leaving.doctor"_s, u"first-pass-1"_s, u"吴医生"_s));
    QVERIFY(leaving.login(u"leaving.doctor"_s, u"first-pass-1"_s));
    QVERIFY(staying.login(u"leaving.doctor"_s, u"first-pass-1"_s)); // the same doctor on a second phone
    // Both clients are signed in as the same doctor, so these fields serve for either. What tells
    // the requests apart is the cookie.
    const FormFields did{{u"did"_s, leaving.doctorId()}};
    const QString warnings = path(leaving.post(u"doctor_notification.php"_s, did).json[u"warningurl"_s].toString());
    // Tried before the sign-out, so that the 401 afterwards can be put down to it.
    QCOMPARE(TestClient(m_server).get(warnings).status, 200);

    const TestClient::Reply out = leaving.post(u"doctor_logout.php"_s, did);
    QVERIFY2(out.ok(), qPrintable(out.msg()));
    QCOMPARE(leaving.post(u"doctor_ranking.php"_s, did).msg(), u"登录已失效，请重新登录"_s);
    // Signing out a second time gets the same refusal as any other request without a session, not
    // a success.
    QCOMPARE(leaving.post(u"doctor_logout.php"_s, did).msg(), u"登录已失效，请重新登录"_s);
    // The ticket came from the poll of the phone that left and ends with that session, although
    // the doctor is still signed in elsewhere.
    QCOMPARE(TestClient(m_server).get(warnings).status, 401);
    // The other phone stays signed in, and its next poll hands out a ticket that works.
    QVERIFY(staying.post(u"doctor_ranking.php"_s, did).ok());
    const QString fresh = path(staying.post(u"doctor_notification.php"_s, did).json[u"warningurl"_s].toString());
    QCOMPARE(TestClient(m_server).get(fresh).status, 200);
    // Another doctor's session cannot be ended by naming that doctor.
    QCOMPARE(m_doctor->post(u"doctor_logout.php"_s, did).ok(), false);
    // The refusal above is not enough by itself: this request shows that the session really was
    // left running.
    QVERIFY(staying.post(u"doctor_ranking.php"_s, did).ok());
}

void PagesTest::postPageCountsReadsAndPraise()
{
    // Fetches the number anew at each call, so one reading before and one after the visit show the
    // difference.
    auto blogReads = [&] {
        return m_doctor->post(u"doctor_info.php"_s, {{u"uid"_s, {}}, {u"did"_s, Did}})
            .json[u"readcount_blog"_s]
            .toInt();
    };
    const int reads = blogReads();
    const int praise = article(3)[u"good"_s].toInt();
    // Has no session: the page is read by people outside the app, and such a visit must count.
    TestClient reader(m_server);
    QCOMPARE(reader.get(path(article(3)[u"sharelink"_s].toString())).status, 200);
    QCOMPARE(blogReads(), reads + 1);

    const TestClient::Reply praised = reader.send("POST", u"/quorina/html/article.php?id=3"_s, {}, Form);
    // A 303 sends the browser on with a GET, so reloading the resulting page does not send the
    // praise again.
    QCOMPARE(praised.status, 303);
    QCOMPARE(praised.header("location"), QByteArray("/quorina/html/article.php?id=3"));
    QCOMPARE(article(3)[u"good"_s].toInt(), praise + 1);
    // One praise a post, address and day, however often the form is sent (from any client there).
    for (TestClient* client : {&reader, m_doctor.get()})
        QCOMPARE(client->send("POST", u"/quorina/html/article.php?id=3"_s, {}, Form).status, 303);
    QCOMPARE(article(3)[u"good"_s].toInt(), praise + 1);
    const int otherPraise = article(4)[u"good"_s].toInt(); // another post of the same day still counts
    QCOMPARE(reader.send("POST", u"/quorina/html/article.php?id=4"_s, {}, Form).status, 303);
    QCOMPARE(article(4)[u"good"_s].toInt(), otherPraise + 1);
    // A post that does not exist gets the same redirect. The 404 then comes from the page it leads
    // to, as the "no such post" row of page_data shows.
    QCOMPARE(reader.send("POST", u"/quorina/html/article.php?id=999"_s, {}, Form).status, 303);
}

void PagesTest::qrCode()
{
    const TestClient::Reply reply = TestClient(m_server).get(path(article(1)[u"qrcode"_s].toString()));
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.header("content-type"), QByteArray("image/png"));
    const QImage image = QImage::fromData(reply.body, "PNG");
    // Checked before the sizes, because an image that could not be decoded is 0 by 0 and would
    // pass as square.
    QVERIFY(!image.isNull());
    QCOMPARE(image.width(), image.height());
    QVERIFY(image.width() >= 21 * 8); // at least a version-1 code at 8 pixels per module
    QCOMPARE(TestClient(m_server).get(u"/quorina/html/qrcode.php?aid=999"_s).status, 404);
}

void PagesTest::warningPageNeedsTicket()
{
    const QString url =
        m_doctor->post(u"doctor_notification.php"_s, {{u"did"_s, Did}}).json[u"warningurl"_s].toString();
    const QString page = path(url);
    QVERIFY(page.startsWith(u"/quorina/html/warning.php?ticket="_s));
    TestClient anonymous(m_server);
    QCOMPARE(anonymous.get(u"/quorina/html/warning.php"_s).status, 401);
    // Replaces the last character by a different one: an ending 0 becomes 1, anything else becomes
    // 0. Length and form stay right, so it is the value that gets refused.
    QString forged = page;
    forged.chop(1);
    forged += page.endsWith(u'0') ? u'1' : u'0';
    QCOMPARE(anonymous.get(forged).status, 401);
    // The same client without a session now gets the page, so the ticket alone opens it.
    const TestClient::Reply shown = anonymous.get(page);
    QCOMPARE(shown.status, 200);
    // This page has no row in page_data, as its address is known only at run time, so its type is
    // checked here.
    verifyTypeSizes(QString::fromUtf8(shown.body));
    QVERIFY(QString::fromUtf8(shown.body).contains(u"李建国"_s));
}

void PagesTest::patientHistoryShowsOnePatient()
{
    const QJsonArray all = bookings();
    QVERIFY(!all.isEmpty());
    const QJsonObject booking = all.first().toObject();
    const QString uid = booking[u"uid"_s].toString();
    const QString name = booking[u"username"_s].toString();
    // The names that must not appear. A patient who shares the first one's name is left out, since
    // that name is rightly on the page.
    QStringList others;
    for (const QJsonValue& row : all)
        if (row[u"uid"_s].toString() != uid && row[u"username"_s].toString() != name)
            others << row[u"username"_s].toString();
    // Without other patients the loop at the end would check nothing and the test would pass
    // without meaning.
    QVERIFY2(!others.isEmpty(), "the demo has bookings of other patients");

    const QString oid = QString::number(booking[u"oid"_s].toInteger());
    // The memo and the message both carry markup, so the test covers their escaping on this page
    // as well as whose data it shows.
    const QString memo = u"<b>复查</b> 血压"_s;
    QVERIFY(
        m_doctor->post(u"save_booking_backup.php"_s, {{u"did"_s, Did}, {u"oid"_s, oid}, {u"content"_s, memo}}).ok());
    const QString message = u"<script>x()</script>按时服药"_s;
    QVERIFY(m_doctor
                ->post(u"add_message_text.php"_s,
                       {{u"uid"_s, uid}, {u"did"_s, Did}, {u"direction"_s, u"1"_s}, {u"text"_s, message}})
                .ok());
    // The demo booking may have no description. In that case none is asked for on the page further
    // down.
    const QString symptom =
        m_doctor->post(u"booking_description.php"_s, {{u"oid"_s, oid}}).json[u"content"_s].toString();

    const TestClient::Reply reply = m_doctor->get(u"/quorina/html/version.php?uid=%1"_s.arg(uid));
    QCOMPARE(reply.status, 200);
    const QString html = QString::fromUtf8(reply.body);
    QVERIFY(html.contains(HtmlPage::escape(name)));
    QVERIFY(html.contains(u"预诊备忘："_s + HtmlPage::escape(memo)));
    QVERIFY(html.contains(HtmlPage::escape(message)));
    if (!symptom.isEmpty())
        QVERIFY(html.contains(u"症状："_s + HtmlPage::escape(symptom)));
    // The page has no script or bold tags of its own, so finding one would mean that a typed text
    // got through unescaped.
    QVERIFY(!html.contains(u"<script>"_s));
    QVERIFY(!html.contains(u"<b>"_s));
    for (const QString& other : others)
        QVERIFY2(!html.contains(other), qPrintable(other));
}

// A foreign patient, an unknown one and a malformed id get the same 404 and text, so the answer
// does not tell whether a patient exists. Only a missing id is answered differently, with 400.
void PagesTest::patientHistoryOnlyForTheirDoctor_data()
{
    QTest::addColumn<QString>("uid"); // @patient: a patient of the demo doctor
    QTest::addColumn<bool>("otherDoctor");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    QTest::newRow("own patient") << u"@patient"_s << false << 200 << u"预约记录"_s;
    QTest::newRow("another doctor's patient") << u"@patient"_s << true << 404 << u"没有找到该患者"_s;
    QTest::newRow("no such patient") << u"987654"_s << false << 404 << u"没有找到该患者"_s;
    // Percent encoding for "1 OR 1". It must be refused as an id, not read as 1 and not carried
    // into a query.
    QTest::newRow("not an id") << u"1%20OR%201"_s << false << 404 << u"没有找到该患者"_s;
    QTest::newRow("empty") << QString() << false << 400 << u"请从预约详情中打开"_s;
}

void PagesTest::patientHistoryOnlyForTheirDoctor()
{
    QFETCH(QString, uid);
    QFETCH(bool, otherDoctor);
    QFETCH(int, status);
    QFETCH(QString, text);
    // Taken before the request even for rows with another uid, because the last check needs the
    // name of a patient who really exists.
    const QJsonObject booking = bookings().first().toObject();
    if (uid == u"@patient"_s)
        uid = booking[u"uid"_s].toString();
    TestClient other(m_server);
    if (otherDoctor) {
        // Registers the doctor, or signs in if the account is there already, so the row also works
        // when it is repeated on the same server.
        QVERIFY(other.registerDoctor(u"other.doctor"_s, u"other-pass-1"_s, u"别的医生"_s) ||
                other.login(u"other.doctor"_s, u"other-pass-1"_s));
        QVERIFY(other.login(u"other.doctor"_s, u"other-pass-1"_s));
    }
    const TestClient::Reply reply = (otherDoctor ? other : *m_doctor).get(u"/quorina/html/version.php?uid="_s + uid);
    QCOMPARE(reply.status, status);
    const QString html = QString::fromUtf8(reply.body);
    QVERIFY(html.contains(text));
    // The name must be there in the 200 case and absent in all the others, so a refusal page that
    // still names the patient fails.
    QCOMPARE(html.contains(HtmlPage::escape(booking[u"username"_s].toString())), status == 200);
}

void PagesTest::statisticsQueries()
{
    const QStringList queries = {u"version=1.1.4&market=myapp&os=Android"_s, u"column=Article"_s,
                                 u"share=wechatsession&aid=3"_s};
    for (const QString& query : queries) {
        const TestClient::Reply page = TestClient(m_server).get(u"/Statistics/Lumora.html?"_s + query);
        QCOMPARE(page.status, 200);
        QVERIFY(page.header("content-type").startsWith("text/html"));
    }
    const QJsonArray recorded =
        QJsonDocument::fromJson(TestClient(m_server).get(u"/Statistics/queries"_s).body).array();
    // Compares the whole record with its order, so no other test may open this page on m_server
    // beforehand. Reading the record must not add an entry to it either.
    QCOMPARE(recorded.toVariantList(), QVariant(queries).toList());
}

void PagesTest::statisticsChartsPlotTheStoredCounts()
{
    // A server of its own: the rows added here would change the other tests' lists.
    TestServer server;
    // A failed check returns from the test here, before any rows are added.
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    // Rows on both sides of each span's edges (the clock says Tuesday 2026-03-10): the
    // weeks start on Monday 2025-12-22, the 30 days on 2026-02-09.
    const QString message = u"INSERT INTO messages(doctor_id, patient_id, from_doctor, type, body, sent_at, is_read) "
                            u"SELECT 1, MIN(patient_id), ?, 1, 'x', ?, 1 FROM messages WHERE doctor_id = 1"_s;
    // Patient messages. The first falls one second before the first week and must not count; the
    // second opens that week. 2026-01-04 23:59:59 ends the second week, the two on 2026-01-05
    // belong to the third, and the last one lies in the newest week, which began on 2026-03-09.
    for (const QString& at : {u"2025-12-21 23:59:59"_s, u"2025-12-22 00:00:00"_s, u"2026-01-04 23:59:59"_s,
                              u"2026-01-05 00:00:00"_s, u"2026-01-05 08:00:00"_s, u"2026-03-10 23:59:59"_s})
        QVERIFY(onDatabase(server, message, {0, at}));
    // Replies. The first is one second too early for the 30 days, the second opens the first day,
    // and the two on 2026-02-20 must add up on one day.
    for (const QString& at :
         {u"2026-02-08 23:59:59"_s, u"2026-02-09 00:00:00"_s, u"2026-02-20 12:00:00"_s, u"2026-02-20 13:00:00"_s})
        QVERIFY(onDatabase(server, message, {1, at}));
    // The chart goes by created_at, so that is the bound value, while the appointment's own time
    // is the same in all the rows. MIN(patient_id) picks a patient who exists and, without a GROUP
    // BY, makes the SELECT give one row.
    const QString booking = u"INSERT INTO bookings(doctor_id, patient_id, start_at, end_at, price, created_at) "
                            u"SELECT 1, MIN(patient_id), '2026-03-20 09:00:00', '2026-03-20 09:30:00', 50, ? "
                            u"FROM bookings WHERE doctor_id = 1"_s;
    // The first ends the week of 2025-12-22 and the second begins the next one. The third is a
    // Sunday, the last day of the week that starts on 2026-01-26.
    for (const QString& at : {u"2025-12-28 23:59:59"_s, u"2025-12-29 00:00:00"_s, u"2026-02-01 10:00:00"_s})
        QVERIFY(onDatabase(server, booking, {at}));

    TestClient anonymous(server);
    const TestClient::Reply reply = anonymous.get(u"/quorina/panel/statistics_app.php?uuid=1"_s);
    QCOMPARE(reply.status, 200);
    const QString html = QString::fromUtf8(reply.body);
    // Twelve weeks from this Monday: the last one starts 77 days later, on 2026-03-09.
    const QDate firstWeek(2025, 12, 22);
    // Thirty days from here: the last is 29 days later, 2026-03-10, the server's today.
    const QDate firstDay(2026, 2, 9);

    const PlottedChart consultations = plottedChart(html, u"每周咨询"_s);
    // The expected counts are read from the store after the rows were added, so they include the
    // demo's own messages and need not be written down here.
    verifyPlotted(consultations,
                  storedCounts(server, u"messages"_s, u"sent_at"_s, u" AND from_doctor = 0"_s, firstWeek, 12, 7));
    verifyPlotted(plottedChart(html, u"每周预约"_s),
                  storedCounts(server, u"bookings"_s, u"created_at"_s, {}, firstWeek, 12, 7));
    const PlottedChart replies = plottedChart(html, u"每日回复"_s);
    verifyPlotted(replies,
                  storedCounts(server, u"messages"_s, u"sent_at"_s, u" AND from_doctor = 1"_s, firstDay, 30, 1));
    // The edge rows show: the first week has its one message, the first day its one reply.
    QCOMPARE(qRound(consultations.values.first()), 1);
    QCOMPARE(qRound(replies.values.first()), 1);
    // Labelled back from the newest: this week's Monday, today.
    QCOMPARE(consultations.stepLabels.last(), u"3月9日"_s);
    QCOMPARE(replies.stepLabels.last(), u"3月10日"_s);
    // The closing tag in the pattern ties each name to the end of an SVG text element, so the word
    // elsewhere on the page does not count.
    for (const QString& axis : {u"咨询（条）"_s, u"预约（个）"_s, u"回复（条）"_s, u"周（起始日）"_s, u"日期"_s})
        QVERIFY2(html.contains(u">%1</text>"_s.arg(axis)), qPrintable(axis));
    // The charts have to be complete in the delivered HTML, not drawn by a script afterwards.
    QVERIFY(!html.contains(u"<script"_s));
}

void PagesTest::statisticsChartsOfADoctorWithoutData()
{
    TestClient newcomer(m_server);
    QVERIFY(newcomer.registerDoctor(u"chart.doctor"_s, u"chart-pass-1"_s, u"孙医生"_s));
    QVERIFY(newcomer.login(u"chart.doctor"_s, u"chart-pass-1"_s));
    const TestClient::Reply reply =
        newcomer.get(u"/quorina/panel/statistics_app.php?uuid=%1"_s.arg(newcomer.doctorId()));
    QCOMPARE(reply.status, 200);
    const QString html = QString::fromUtf8(reply.body);
    // The chart must be there and say that it has no data. A line drawn along 0 would fill values
    // and fail, and so would a chart that is left out.
    for (const QString& title : {u"每周咨询"_s, u"每周预约"_s, u"每日回复"_s}) {
        const PlottedChart chart = plottedChart(html, title);
        QVERIFY2(chart.found, qPrintable(title));
        QVERIFY2(chart.saysNoData, qPrintable(title));
        QVERIFY2(chart.values.isEmpty(), qPrintable(title));
        QVERIFY2(!chart.stepLabels.isEmpty(), qPrintable(title)); // the axes are drawn all the same
    }
}

void PagesTest::journal()
{
    // Empties the record of what earlier tests sent. This request is not recorded itself, or the
    // count of 3 below would be wrong.
    QCOMPARE(m_doctor->send("DELETE", u"/_journal"_s, {}, {}).status, 200);
    const QByteArray picture = TestMedia::jpeg();
    // Contains empty values and one name twice, because the journal has to keep both. A record
    // built as a map would lose one of the two pictures.
    const FormFields sent{{u"did"_s, Did},
                          {u"type"_s, u"1"_s},
                          {u"title"_s, u"日志"_s},
                          {u"content"_s, u"正文"_s},
                          {u"link"_s, {}},
                          {u"abstract"_s, {}},
                          {u"keyword"_s, {}},
                          {u"picturelist[]"_s, u"9"_s},
                          {u"picturelist[]"_s, u"3"_s}};
    // The replies are not looked at: this test is about what was recorded, not about what the
    // scripts made of it.
    m_doctor->post(u"add_article.php"_s, sent);
    m_doctor->put(u"add_picture.php"_s, u"uid=1&direction=1"_s, picture);
    m_doctor->post(u"tab_list.php"_s, {}, u"x=1"_s);

    const QJsonArray entries = QJsonDocument::fromJson(m_doctor->get(u"/_journal"_s).body).array();
    QCOMPARE(entries.size(), 3);
    const QJsonObject form = entries[0].toObject();
    QCOMPARE(form[u"method"_s].toString(), u"POST"_s);
    QCOMPARE(form[u"path"_s].toString(), u"/quorina/add_article.php"_s);
    QCOMPARE(form[u"contentType"_s].toString(), u"application/x-www-form-urlencoded"_s);
    const QJsonArray fields = form[u"fields"_s].toArray();
    QCOMPARE(fields.size(), 9);
    // A field sent empty is recorded as its name with an empty text and is not dropped.
    QCOMPARE(fields[5].toArray(), (QJsonArray{u"abstract"_s, QString()}));
    // The repeated name stays two entries in the order sent, 9 before 3.
    QCOMPARE(fields[7].toArray(), (QJsonArray{u"picturelist[]"_s, u"9"_s}));
    QCOMPARE(fields[8].toArray(), (QJsonArray{u"picturelist[]"_s, u"3"_s}));
    // Measured on the encoded body as it went over the wire, so it is larger than the names and
    // values put together.
    QCOMPARE(form[u"bodySize"_s].toInt(), int(FormCodec::encode(sent).size()));

    const QJsonObject upload = entries[1].toObject();
    QCOMPARE(upload[u"method"_s].toString(), u"PUT"_s);
    QCOMPARE(upload[u"query"_s].toArray(),
             (QJsonArray{QJsonArray{u"uid"_s, u"1"_s}, QJsonArray{u"direction"_s, u"1"_s}}));
    // The picture's bytes are not taken apart as form fields. The body shows just in its size.
    QCOMPARE(upload[u"fields"_s].toArray(), QJsonArray());
    QCOMPARE(upload[u"bodySize"_s].toInt(), int(picture.size()));
    QCOMPARE(upload[u"contentType"_s].toString(), QString());
    QCOMPARE(entries[2][u"query"_s].toArray(), (QJsonArray{QJsonArray{u"x"_s, u"1"_s}})); // refused, still recorded

    // The second way to empty the journal, next to the DELETE at the start.
    QCOMPARE(m_doctor->send("POST", u"/_journal/clear"_s, {}, {}).status, 200);
    // Still empty although it was read just before, so reading the journal does not add to it.
    QCOMPARE(QJsonDocument::fromJson(m_doctor->get(u"/_journal"_s).body).array(), QJsonArray());
}

// Each row gives a request and the query and fields that the journal must show for it. The names
// stay readable and the password values become ***.
void PagesTest::journalHidesPasswords_data()
{
    QTest::addColumn<QByteArray>("verb");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QJsonArray>("query");
    QTest::addColumn<QJsonArray>("fields");
    // Wrong or unusable credentials throughout: nothing changes on the server.
    QTest::newRow("sign-in") << QByteArray("POST") << u"/quorina/doctor_login.php"_s
                             << QByteArray("user=nobody&password=secret-1&version=1.1.4&os=Android&channel=myapp")
                             << QJsonArray()
                             << QJsonArray{QJsonArray{u"user"_s, u"nobody"_s}, QJsonArray{u"password"_s, u"***"_s},
                                           QJsonArray{u"version"_s, u"1.1.4"_s}, QJsonArray{u"os"_s, u"Android"_s},
                                           QJsonArray{u"channel"_s, u"myapp"_s}};
    // All three password fields are hidden under their different names, while the account stays
    // visible.
    QTest::newRow("password change")
        << QByteArray("POST") << u"/quorina/html/password.reset.php"_s
        << QByteArray("account=nobody&oldpassword=old-1&newpassword=new-2&newpassword2=new-2") << QJsonArray()
        << QJsonArray{QJsonArray{u"account"_s, u"nobody"_s}, QJsonArray{u"oldpassword"_s, u"***"_s},
                      QJsonArray{u"newpassword"_s, u"***"_s}, QJsonArray{u"newpassword2"_s, u"***"_s}};
    QTest::newRow("registration") << QByteArray("POST") << u"/kovrim/infocenter/doctorindex.html"_s
                                  << QByteArray("account=x&password=p-1&password2=p-2&name=n") << QJsonArray()
                                  << QJsonArray{QJsonArray{u"account"_s, u"x"_s}, QJsonArray{u"password"_s, u"***"_s},
                                                QJsonArray{u"password2"_s, u"***"_s}, QJsonArray{u"name"_s, u"n"_s}};
    // The name is recognised whatever its case and is recorded as it was sent. There is no body,
    // so the field list is empty.
    QTest::newRow("in the query, any case")
        << QByteArray("GET") << u"/quorina/html/password.reset.php?account=a&NewPassword=q-1"_s << QByteArray()
        << QJsonArray{QJsonArray{u"account"_s, u"a"_s}, QJsonArray{u"NewPassword"_s, u"***"_s}} << QJsonArray();
}

void PagesTest::journalHidesPasswords()
{
    QFETCH(QByteArray, verb);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(QJsonArray, query);
    QFETCH(QJsonArray, fields);
    QCOMPARE(m_doctor->send("DELETE", u"/_journal"_s, {}, {}).status, 200);
    // Sent without a session, as these forms are. The content type is left out when there is no
    // body.
    TestClient(m_server).send(verb, path, body, body.isEmpty() ? QByteArray() : Form);
    const QJsonArray entries = QJsonDocument::fromJson(TestClient(m_server).get(u"/_journal"_s).body).array();
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries[0][u"query"_s].toArray(), query);
    QCOMPARE(entries[0][u"fields"_s].toArray(), fields);
    // The size is that of the body as sent, not of the masked text, so it differs from what the
    // recorded fields would add up to.
    QCOMPARE(entries[0][u"bodySize"_s].toInt(), int(body.size()));
}

// A first of -1 counts from the end, and a length of -1 means up to the end. For the 416 rows
// neither is used, as the test stops before it looks at the bytes.
void PagesTest::mediaRanges_data()
{
    QTest::addColumn<QByteArray>("range");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("first"); // -1: from the end
    QTest::addColumn<int>("length");
    QTest::newRow("whole") << QByteArray() << 200 << 0 << -1;
    QTest::newRow("first 100 bytes") << QByteArray("bytes=0-99") << 206 << 0 << 100;
    QTest::newRow("from 50 on") << QByteArray("bytes=50-") << 206 << 50 << -1;
    QTest::newRow("last 10") << QByteArray("bytes=-10") << 206 << -1 << 10;
    QTest::newRow("past the end") << QByteArray("bytes=999999-") << 416 << 0 << 0;
    // The start does not fit into 64 bits. It has to count as lying past the end; if it wrapped
    // around or became 0, the answer would be a 206 with wrong bytes.
    QTest::newRow("start beyond 64 bits") << QByteArray("bytes=99999999999999999999-") << 416 << 0 << 0;
    // An end that is too large is cut to the last byte, so this gives the same bytes as
    // "bytes=50-".
    QTest::newRow("end beyond 64 bits") << QByteArray("bytes=50-99999999999999999999") << 206 << 50 << -1;
    // Asking for more last bytes than there are gives the whole file, still as a 206 with its
    // Content-Range.
    QTest::newRow("suffix beyond 64 bits") << QByteArray("bytes=-99999999999999999999") << 206 << 0 << -1;
}

void PagesTest::mediaRanges()
{
    QFETCH(QByteArray, range);
    QFETCH(int, status);
    QFETCH(int, first);
    QFETCH(int, length);
    const QString mp3 = m_doctor->post(u"doctor_article_details.php"_s, {{u"aid"_s, u"5"_s}, {u"did"_s, Did}})
                            .json[u"link"_s]
                            .toString();
    QVERIFY(mp3.endsWith(u".mp3"_s));
    const QByteArray whole = m_doctor->get(path(mp3)).body;
    // Large enough that the small ranges lie well inside the file and differ from the whole.
    QVERIFY(whole.size() > 1000);
    const TestClient::Reply reply =
        range.isEmpty() ? m_doctor->get(path(mp3)) : m_doctor->get(path(mp3), {{"Range", range}});
    QCOMPARE(reply.status, status);
    QCOMPARE(reply.header("accept-ranges"), QByteArray("bytes"));
    if (status == 416)
        return;
    // In a file of 5000 bytes the last 10 start at 5000 - 10 = 4990. mid() takes a length of -1 as
    // everything up to the end, which is why the table can use it.
    const int start = first < 0 ? int(whole.size()) - length : first;
    QCOMPARE(reply.body, whole.mid(start, length));
    // The last position is inclusive, hence the - 1: those 10 bytes are announced as "bytes
    // 4990-4999/5000".
    if (status == 206)
        QCOMPARE(reply.header("content-range"), QByteArray("bytes ") + QByteArray::number(start) + '-' +
                                                    QByteArray::number(start + reply.body.size() - 1) + '/' +
                                                    QByteArray::number(whole.size()));
}

void PagesTest::openingControls()
{
    QString output;
    // The command runs beside the server, which is not restarted, so the next opening reply shows
    // whether it picks up the change.
    QCOMPARE(m_server.runCommand({u"opening"_s, u"--notice"_s, u"系统维护中，请稍后再试"_s}, &output), 0);
    QVERIFY(!output.isEmpty());
    QJsonObject reply = opening();
    // The request itself still succeeds. The app is held back by isload and the notice, not by an
    // error.
    QVERIFY(reply[u"result"_s].toInt() == 1);
    QCOMPARE(reply[u"isload"_s].toBool(), false);
    QCOMPARE(reply[u"server_notification"_s].toString(), u"系统维护中，请稍后再试"_s);

    // Allowing the app in again must also remove the notice set above, so no separate option
    // clears it.
    QCOMPARE(m_server.runCommand(
                 {u"opening"_s, u"--allow"_s, u"--version-android"_s, u"1.2.0"_s, u"--version-ios"_s, u"1.1.4.1"_s}),
             0);
    reply = opening();
    QCOMPARE(reply[u"isload"_s].toBool(), true);
    QCOMPARE(reply[u"server_notification"_s].toString(), QString());
    QCOMPARE(reply[u"version_android"_s].toString(), u"1.2.0"_s);
    // Four parts have to come back unchanged, so a version is kept as text and not forced into
    // three numbers.
    QCOMPARE(reply[u"version_ios"_s].toString(), u"1.1.4.1"_s);
}

// In these rows exit code 2 means that the command line itself is unusable: an unknown word, a
// missing, malformed or contradictory option. Code 1 means that it was well formed but names a
// patient, post or doctor that is not there. So post 0 gives 2, while post 404 gives 1.
void PagesTest::badControlCommands_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("unknown simulation") << QStringList{u"simulate"_s, u"dance"_s, u"--patient"_s, u"1"_s} << 2;
    QTest::newRow("message without text") << QStringList{u"simulate"_s, u"message"_s, u"--patient"_s, u"1"_s} << 2;
    QTest::newRow("text and picture") << QStringList{u"simulate"_s, u"message"_s, u"--patient"_s, u"1"_s,
                                                     u"--text"_s,   u"hi"_s,      u"--picture"_s}
                                      << 2;
    QTest::newRow("picture and voice") << QStringList{u"simulate"_s, u"message"_s,   u"--patient"_s,
                                                      u"1"_s,        u"--picture"_s, u"--voice"_s}
                                       << 2;
    QTest::newRow("voice without patient") << QStringList{u"simulate"_s, u"message"_s, u"--voice"_s} << 2;
    QTest::newRow("praise without post") << QStringList{u"simulate"_s, u"praise"_s} << 2;
    QTest::newRow("praise of post 0") << QStringList{u"simulate"_s, u"praise"_s, u"--post"_s, u"0"_s} << 2;
    QTest::newRow("no such post") << QStringList{u"simulate"_s, u"praise"_s, u"--post"_s, u"404"_s} << 1;
    QTest::newRow("patient not a number") << QStringList{u"simulate"_s, u"warning"_s, u"--patient"_s, u"x"_s} << 2;
    QTest::newRow("notice and allow") << QStringList{u"opening"_s, u"--notice"_s, u"a"_s, u"--allow"_s} << 2;
    QTest::newRow("no such patient") << QStringList{u"simulate"_s, u"booking"_s, u"--patient"_s, u"404"_s} << 1;
    QTest::newRow("no such doctor") << QStringList{u"simulate"_s, u"message"_s, u"--patient"_s, u"1"_s,
                                                   u"--text"_s,   u"hi"_s,      u"--doctor"_s,  u"404"_s}
                                    << 1;
}

void PagesTest::badControlCommands()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QCOMPARE(m_server.runCommand(arguments), exitCode);
}

int main(int argc, char* argv[])
{
    // Declared before the test object, whose server member is built along with it, and so
    // destroyed after it.
    QGuiApplication app(argc, argv);
    PagesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pages.moc"
