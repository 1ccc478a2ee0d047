/*
 * Drives GetNetData::send, and the transport under it, against a scripted local HTTP server, and
 * checks which callback runs, what the toast says and when the loading overlay comes and goes. One
 * server serves the whole run, while init builds a fresh app for each row and cleanup drains what
 * the row left. A typical test scripts an answer, sends, then waits for a callback to raise
 * m_okCount or m_failCount. Two kinds of time are in play: socket traffic takes real time and is
 * awaited with waitFor or pump, while timeouts, toasts and the spinner are moved on by advancing
 * the app's clock.
 */
#include "AppFixture.h"
#include "ScriptedHttpServer.h"

#include "display/Label.h"
#include "display/TouchArea.h"
#include "loading/LoadingInfoMC.h"
#include "static/CommonInfoBall.h"
#include "static/GetNetData.h"
#include "static/GlobalConstant.h"
#include "static/net/ReplyMember.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpServer>
#include <QUrlQuery>
#include <QtTest>

#include <optional>

#include <cmath>

namespace {
// Both texts are spelled out here instead of being read from the code under test, so a change of
// wording there makes these tests fail.
const QString TimeoutText = QStringLiteral("网络超时，请稍后重试");
const QString RefusedText = QStringLiteral("请求未成功，请稍后重试");
// 1080 pixels over the 720 units used in the layout checks give the 1.5, and 1920 / 1.5 leaves
// 1280 units of height.
const QSize Screen(1080, 1920); // scale 1.5

using Answer = ScriptedHttpServer::Answer;
using Kind = ScriptedHttpServer::Kind;

// How a request's body is built in the shape table.
enum class BodyKind { None, EmptyFields, Fields, Raw };
} // namespace

// Needed so that addColumn and QFETCH can carry these types through the data tables. The macro
// specialises a Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(BodyKind)
Q_DECLARE_METATYPE(Method)
Q_DECLARE_METATYPE(ScriptedHttpServer::Kind)

Q_DECLARE_METATYPE(GetNetData::Failure)

class TestRequestClient : public QObject {
    Q_OBJECT
private slots:
    // The server outlives each row, which is why cleanup has to clear it.
    void initTestCase() { m_server = std::make_unique<ScriptedHttpServer>(); }

    // Qt Test calls this before each data row, not once per test function, so rows of one table
    // cannot see each other's counts.
    void init()
    {
        m_app = std::make_unique<AppFixture>(Screen);
        m_okCount = m_failCount = 0;
        m_reply = {};
    }

    // Leaves no request behind and fails the row if one was still alive at its end. The steps are
    // ordered: count, let leftovers time out, drop the app, clear the server, and judge last.
    void cleanup()
    {
        // Finished requests may still be waiting for deferred deletion; flushing first keeps them
        // out of the count.
        AppFixture::flushDeletes();
        const int left = GetNetData::liveCount();
        // A request still waiting must not outlive the scheduler it runs on.
        if (left != 0)
            m_app->clock().advance(GetNetData::TIMEOUT_MS);
        // The requests that have just timed out are deleted here, while the app still exists.
        AppFixture::flushDeletes();
        m_app.reset();
        m_server->clear();
        // Compared last because a failing QCOMPARE returns from the function at once and would
        // skip the teardown above.
        QCOMPARE(left, 0);
    }

    // Same rule as truthiness in JavaScript: text counts by being non-empty, not by what it says,
    // and a list or object is true even when empty.
    void truthRule_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("expected");
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << false;
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << false;
        QTest::newRow("false") << QJsonValue(false) << false;
        QTest::newRow("0") << QJsonValue(0) << false;
        QTest::newRow("0.0") << QJsonValue(0.0) << false;
        // NaN is not equal to 0, so a bare "differs from 0" test would wrongly let it through as
        // true.
        QTest::newRow("NaN") << QJsonValue(std::nan("")) << false;
        QTest::newRow("empty text") << QJsonValue(QString()) << false;
        QTest::newRow("true") << QJsonValue(true) << true;
        QTest::newRow("1") << QJsonValue(1) << true;
        QTest::newRow("-1") << QJsonValue(-1) << true;
        QTest::newRow("0.5") << QJsonValue(0.5) << true;
        // The word or digit inside is not interpreted here, unlike the "result" member of a reply,
        // where text "0" means refused.
        QTest::newRow("text 0") << QJsonValue(QStringLiteral("0")) << true;
        QTest::newRow("text false") << QJsonValue(QStringLiteral("false")) << true;
        QTest::newRow("text space") << QJsonValue(QStringLiteral(" ")) << true;
        QTest::newRow("empty array") << QJsonValue(QJsonArray()) << true;
        QTest::newRow("empty object") << QJsonValue(QJsonObject()) << true;
    }
    void truthRule()
    {
        QFETCH(QJsonValue, value);
        QFETCH(bool, expected);
        QCOMPARE(GetNetData::isTrue(value), expected);
    }

    void replyMembersReadOnlyTheirType_data()
    {
        // The member's JSON (empty: absent), then what each reader gives ("-": absent).
        QTest::addColumn<QByteArray>("member");
        QTest::addColumn<QStringList>("reads"); // text, number, shown, id, list, object
        // Digits in quotes stay text: numberOf does not convert them, yet they are good enough to
        // show and to use as an id.
        QTest::newRow("text") << QByteArray(R"("12")") << QStringList{"12", "-", "12", "12", "-", "-"};
        // Empty text is present for textOf and shownOf but is no id, so idOf reports it as absent.
        QTest::newRow("empty text") << QByteArray(R"("")") << QStringList{"", "-", "", "-", "-", "-"};
        QTest::newRow("whole number") << QByteArray("12") << QStringList{"-", "12", "12", "12", "-", "-"};
        QTest::newRow("negative whole number") << QByteArray("-3") << QStringList{"-", "-3", "-3", "-3", "-", "-"};
        // A fraction can be shown, but an id must be whole.
        QTest::newRow("fraction") << QByteArray("12.5") << QStringList{"-", "12.5", "12.5", "-", "-", "-"};
        // Up to 2^53 a double holds each whole number exactly, so shown and id print all 16
        // digits. The number column reads 9.0072e+15 merely because QString::number keeps six
        // significant digits by default.
        QTest::newRow("2^53 still exact")
            << QByteArray("9007199254740992")
            << QStringList{"-", "9.0072e+15", "9007199254740992", "9007199254740992", "-", "-"};
        // Past the exact range the digits can no longer be relied on, so idOf gives nothing and
        // shownOf falls back to the exponent form.
        QTest::newRow("beyond exact wholes")
            << QByteArray("1e300") << QStringList{"-", "1e+300", "1e+300", "-", "-", "-"};
        QTest::newRow("true") << QByteArray("true") << QStringList{"-", "-", "-", "-", "-", "-"};
        // The list and object columns hold the element count, so [12] gives 1 and not 12.
        QTest::newRow("list") << QByteArray("[12]") << QStringList{"-", "-", "-", "-", "1", "-"};
        QTest::newRow("object") << QByteArray(R"({"id": 12})") << QStringList{"-", "-", "-", "-", "-", "1"};
        // A null member reads just like one that is not there.
        QTest::newRow("null") << QByteArray("null") << QStringList{"-", "-", "-", "-", "-", "-"};
        QTest::newRow("absent") << QByteArray() << QStringList{"-", "-", "-", "-", "-", "-"};
    }

    void replyMembersReadOnlyTheirType()
    {
        QFETCH(QByteArray, member);
        // Builds the smallest reply around the member: 12 becomes {"m": 12}, and an empty column
        // becomes {}, where "m" does not exist.
        const QByteArray text = member.isEmpty() ? QByteArray("{}") : R"({"m": )" + member + "}";
        const QJsonObject reply = QJsonDocument::fromJson(text).object();
        const QString key = QStringLiteral("m");
        // The trailing underscore is needed because "or" is an operator token in C++. Absent
        // values become "-", which no row uses as a real text.
        const auto or_ = [](const std::optional<QString>& v) { return v.value_or(QStringLiteral("-")); };
        const std::optional<double> number = ReplyMember::numberOf(reply, key);
        const std::optional<QJsonArray> list = ReplyMember::listOf(reply, key);
        const std::optional<QJsonObject> object = ReplyMember::objectOf(reply, key);
        const QStringList reads{or_(ReplyMember::textOf(reply, key)),
                                number ? QString::number(*number) : QStringLiteral("-"),
                                or_(ReplyMember::shownOf(reply, key)),
                                or_(ReplyMember::idOf(reply, key)),
                                list ? QString::number(list->size()) : QStringLiteral("-"),
                                object ? QString::number(object->size()) : QStringLiteral("-")};
        QTEST(reads, "reads");
        // shownOrEmpty folds absent into empty text, so the "empty text" row and the "absent" row
        // both expect "" here although shownOf tells them apart.
        QCOMPARE(ReplyMember::shownOrEmpty(reply, key), reads[2] == QLatin1String("-") ? QString() : reads[2]);
    }

    // A reply is accepted when "result" is true, a number above 0, or text that reads as such a
    // number. This is stricter than isTrue: -1 and "abc" are true there but refused here, and the
    // text "true" is refused because it is no number.
    void replyResultDecidesCallback_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("toast");
        // Completes the object each row opens: {"result": 1 plus this tail is whole JSON. Accepted
        // rows carry a msg too, so their empty toast column proves that msg is not shown on
        // success.
        const QByteArray tail = R"(, "msg": "密码错误", "name": "李医生"})";
        QTest::newRow("1") << QByteArray(R"({"result": 1)") + tail << true << QString();
        QTest::newRow("2") << QByteArray(R"({"result": 2)") + tail << true << QString();
        QTest::newRow("0.5") << QByteArray(R"({"result": 0.5)") + tail << true << QString();
        QTest::newRow("true") << QByteArray(R"({"result": true)") + tail << true << QString();
        QTest::newRow("text 1") << QByteArray(R"({"result": "1")") + tail << true << QString();
        // Blanks around the number are ignored, so " 3 " reads as 3.
        QTest::newRow("text 3 in spaces") << QByteArray(R"({"result": " 3 ")") + tail << true << QString();
        QTest::newRow("0") << QByteArray(R"({"result": 0)") + tail << false << QStringLiteral("密码错误");
        QTest::newRow("-1") << QByteArray(R"({"result": -1)") + tail << false << QStringLiteral("密码错误");
        QTest::newRow("false") << QByteArray(R"({"result": false)") + tail << false << QStringLiteral("密码错误");
        QTest::newRow("text 0") << QByteArray(R"({"result": "0")") + tail << false << QStringLiteral("密码错误");
        QTest::newRow("text -2") << QByteArray(R"({"result": "-2")") + tail << false << QStringLiteral("密码错误");
        QTest::newRow("text false") << QByteArray(R"({"result": "false")") + tail << false
                                    << QStringLiteral("密码错误");
        QTest::newRow("text true") << QByteArray(R"({"result": "true")") + tail << false << QStringLiteral("密码错误");
        QTest::newRow("text abc") << QByteArray(R"({"result": "abc")") + tail << false << QStringLiteral("密码错误");
        QTest::newRow("empty text") << QByteArray(R"({"result": "")") + tail << false << QStringLiteral("密码错误");
        QTest::newRow("null") << QByteArray(R"({"result": null)") + tail << false << QStringLiteral("密码错误");
        QTest::newRow("list") << QByteArray(R"({"result": [1])") + tail << false << QStringLiteral("密码错误");
        QTest::newRow("object") << QByteArray(R"({"result": {})") + tail << false << QStringLiteral("密码错误");
        QTest::newRow("missing") << QByteArray(R"({"msg": "密码错误", "name": "李医生"})") << false
                                 << QStringLiteral("密码错误");
        // With no msg, an empty one or a null one, the toast falls back to the general refusal
        // text.
        QTest::newRow("refused, no msg") << QByteArray(R"({"result": 0})") << false << RefusedText;
        QTest::newRow("refused, empty msg") << QByteArray(R"({"result": 0, "msg": ""})") << false << RefusedText;
        QTest::newRow("refused, null msg") << QByteArray(R"({"result": 0, "msg": null})") << false << RefusedText;
    }
    void replyResultDecidesCallback()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, accepted);
        QFETCH(QString, toast);
        m_server->json("/quorina/doctor_login.php", reply);
        send("/quorina/doctor_login.php", FormFields().add("uname", "li"));
        QVERIFY(waitDone());
        QCOMPARE(m_okCount, accepted ? 1 : 0);
        QCOMPARE(m_failCount, accepted ? 0 : 1);
        QCOMPARE(toastText(), toast);
        // By the time the callback has been seen, the overlay put up by this request must already
        // be gone.
        QVERIFY(overlays().isEmpty());
        // The success callback gets the whole reply object, with result and msg still in it.
        if (accepted)
            QCOMPARE(m_reply, QJsonDocument::fromJson(reply).object());
    }

    // Why a request failed, as its failure step reads it: a refusal that says why and is no
    // server error is final; one without its reason, or in a server error, may pass; a reply
    // that is no JSON object tells nothing.
    void failureTellsWhy_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<GetNetData::Failure>("why");
        using F = GetNetData::Failure;
        const QByteArray withMsg = R"({"result": 0, "msg": "参数 text 过长（最多 5000 个字符）"})";
        // The reason alone does not settle it, the status matters too: the same msg is Rejected
        // with 200 or 413 but Refused with 503.
        QTest::newRow("refused with msg") << 200 << withMsg << F::Rejected;
        QTest::newRow("refused with msg, 413") << 413 << withMsg << F::Rejected;
        // A msg that is a number still counts as a stated reason.
        QTest::newRow("refused with a number as msg") << 200 << QByteArray(R"({"result": 0, "msg": 7})") << F::Rejected;
        QTest::newRow("refused with msg, 500")
            << 500 << QByteArray(R"({"result": 0, "msg": "文件保存失败，请稍后重试"})") << F::Refused;
        QTest::newRow("refused with msg, 503") << 503 << withMsg << F::Refused;
        QTest::newRow("refused without msg") << 200 << QByteArray(R"({"result": 0})") << F::Refused;
        // Blanks say nothing, so this row is judged like the one with no msg at all.
        QTest::newRow("refused with blanks as msg") << 200 << QByteArray(R"({"result": 0, "msg": "  "})") << F::Refused;
        QTest::newRow("html error page") << 500 << QByteArray("<html>Internal Error</html>") << F::Unknown;
    }
    void failureTellsWhy()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(GetNetData::Failure, why);
        Answer a;
        a.status = status;
        a.body = body;
        m_server->script("/x.php", a);
        // Starts empty so that "the failure step never ran" cannot be mistaken for one of the
        // enum's values.
        std::optional<GetNetData::Failure> told;
        GetNetData::send(
            m_server->url("/x.php"), FormFields(), this, [](const QJsonObject&) {},
            [&told] { told = GetNetData::failure(); });
        QVERIFY(AppFixture::waitFor([&] { return told.has_value(); }));
        QCOMPARE(*told, why);
        // The reason holds just while the failure callback runs, and afterwards the call reads
        // Refused again. Code that needs it later must copy it inside the callback, as the lambda
        // above does.
        QCOMPARE(GetNetData::failure(), GetNetData::Failure::Refused); // outside a failure step
    }

    // The body decides, not the status: a 200 with anything but a JSON object fails the same way
    // as a 500 with an HTML page.
    void unusableReplyFailsWithServerErrorToast_data()
    {
        QTest::addColumn<ScriptedHttpServer::Kind>("kind");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("html page") << Kind::Reply << 200 << QByteArray("<html><body>维护中</body></html>");
        QTest::newRow("html error page") << Kind::Reply << 500 << QByteArray("<html>Internal Error</html>");
        // This and the array below are valid JSON, but not objects. The "result": 1 inside the
        // array must not be picked up.
        QTest::newRow("text null") << Kind::Reply << 200 << QByteArray("null");
        QTest::newRow("array") << Kind::Reply << 200 << QByteArray(R"([{"result": 1}])");
        QTest::newRow("empty") << Kind::Reply << 200 << QByteArray();
        QTest::newRow("bad json") << Kind::Reply << 200 << QByteArray("{result: 1}");
        // The scripted text would be accepted if it arrived in full, so it is the broken-off
        // transfer that makes this row fail.
        QTest::newRow("cut short") << Kind::Truncated << 200 << QByteArray(R"({"result": 1, "msg": "好的好的好的"})");
    }
    void unusableReplyFailsWithServerErrorToast()
    {
        QFETCH(ScriptedHttpServer::Kind, kind);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        Answer a;
        a.kind = kind;
        a.status = status;
        a.body = body;
        a.contentType = "text/html; charset=utf-8";
        m_server->script("/x.php", a);
        send("/x.php", FormFields());
        QVERIFY(waitDone());
        QCOMPARE(m_failCount, 1);
        QCOMPARE(m_okCount, 0);
        QCOMPARE(toastText(), GetNetData::SERVER_ERROR_TEXT);
        QCOMPARE(toasts().size(), 1);
        QVERIFY(overlays().isEmpty());
    }

    // A screen that names its own failure text shows it alone; the general text is dropped.
    void screensOwnFailureTextComesFirst()
    {
        // Works because the failure callback runs before the general toast and a toast already
        // showing keeps its place. In the opposite order the general text would take the slot and
        // "保存失败" would be dropped.
        m_server->json("/x.php", "<html>Internal Error</html>");
        GetNetData::send(m_server->url("/x.php"), FormFields(), this, okCallback(), [this] {
            ++m_failCount;
            CommonInfoBall::show(QStringLiteral("保存失败"));
        });
        QVERIFY(waitDone());
        QCOMPARE(toastText(), QStringLiteral("保存失败"));
        QCOMPARE(toasts().size(), 1);
    }

    // The refusal's msg is lost when another toast is up, so a caller cannot count on the user
    // having seen it. The failure callback runs regardless.
    void refusalWhileToastShowsOnlyCallsBack()
    {
        CommonInfoBall::show(QStringLiteral("已保存"));
        m_server->json("/x.php", R"({"result": 0, "msg": "密码错误"})");
        send("/x.php", FormFields());
        QVERIFY(waitDone());
        QCOMPARE(m_failCount, 1);
        QCOMPARE(toastText(), QStringLiteral("已保存"));
        QCOMPARE(toasts().size(), 1);
    }

    void callersWithoutCallbacksStillSeeTheToast()
    {
        m_server->json("/x.php", R"({"result": 0, "msg": "没有权限"})");
        GetNetData::send(m_server->url("/x.php"), FormFields(), this, {});
        // Without callbacks the counters stay at 0 and waitDone would run out, so the wait watches
        // the toast slot instead.
        QVERIFY(AppFixture::waitFor([] { return bool(GlobalConstant::myComInfoBall); }));
        QCOMPARE(toastText(), QStringLiteral("没有权限"));
    }

    void noReplyTimesOutAtTenSecondsAndLateReplyIsIgnored()
    {
        Answer slow;
        slow.body = R"({"result": 1})";
        // A delay of -1 holds the answer back until releaseHeld is called.
        slow.delayMs = -1;
        m_server->script("/slow.php", slow);
        send("/slow.php", FormFields());
        // The request must have reached the server before the clock moves; otherwise there may be
        // no held answer to release later on.
        QVERIFY(AppFixture::waitFor([this] { return m_server->received().size() == 1; }));

        // Pins the limit from both sides: one millisecond short of TIMEOUT_MS nothing has
        // happened, and the next millisecond ends the request.
        m_app->clock().advance(GetNetData::TIMEOUT_MS - 1);
        QCOMPARE(m_failCount, 0);
        QCOMPARE(overlays().size(), 1);
        QCOMPARE(toastText(), QString());

        m_app->clock().advance(1);
        QCOMPARE(m_failCount, 1);
        QCOMPARE(toastText(), TimeoutText);
        QVERIFY(overlays().isEmpty());

        // The answer now arrives for a request that has already failed. Real time has to pass for
        // it to travel, and neither count may change.
        m_server->releaseHeld();
        pump(300);
        QCOMPARE(m_okCount, 0);
        QCOMPARE(m_failCount, 1);
    }

    // A transport error alone does not end the request. The user keeps seeing the overlay until
    // the timeout, and then gets the timeout text, not a connection error.
    void transferWithoutReplyWaitsForTimeout_data()
    {
        QTest::addColumn<bool>("listening");
        QTest::newRow("closed without a word") << true;
        QTest::newRow("connection refused") << false;
    }
    void transferWithoutReplyWaitsForTimeout()
    {
        QFETCH(bool, listening);
        QString url;
        if (listening) {
            Answer close;
            close.kind = Kind::Close;
            m_server->script("/x.php", close);
            url = m_server->url("/x.php");
        } else {
            // Nothing listens on this port any more, so the connection is refused.
            url = QStringLiteral("http://127.0.0.1:%1/x.php").arg(freePort());
        }
        GetNetData::send(url, FormFields(), this, okCallback(), failCallback());
        // Gives the connection real time to fail while the app's clock stands still, so the
        // overlay must still be there.
        pump(300);
        QCOMPARE(m_failCount, 0);
        QCOMPARE(toastText(), QString());
        QCOMPARE(overlays().size(), 1);

        m_app->clock().advance(GetNetData::TIMEOUT_MS);
        QCOMPARE(m_failCount, 1);
        QCOMPARE(m_okCount, 0);
        QCOMPARE(toastText(), TimeoutText);
        QVERIFY(overlays().isEmpty());
    }

    // A connection that ends before the answer must not make the transport
    // write the request again: a resend would store the same data twice.
    void resetConnectionSendsTheRequestOnce_data()
    {
        // The name holds the verb and the kind of body. transfer and bodyFor match it as a whole,
        // and the test takes the verb from before the space.
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<bool>("reused");
        for (const QByteArray method : {QByteArray("POST form"), QByteArray("PUT raw"), QByteArray("POST raw")}) {
            QTest::addRow("%s on a new connection", method.constData()) << method << false;
            QTest::addRow("%s on a kept-alive connection", method.constData()) << method << true;
        }
    }
    void resetConnectionSendsTheRequestOnce()
    {
        QFETCH(QByteArray, method);
        QFETCH(bool, reused);
        // A first exchange leaves an open connection behind. A reset on a reused connection is the
        // tempting case for a resend, since a client may take it for a stale one.
        if (reused) {
            Answer open;
            open.body = R"({"result": 1})";
            open.keepAlive = true;
            m_server->script("/first.php", open);
            QCOMPARE(transfer(method, "/first.php").first, QByteArray("finished"));
        }
        Answer reset;
        reset.kind = Kind::Reset;
        m_server->script("/x.php", reset);
        // Already 1 when a first request went out and 0 otherwise, so the check below looks at the
        // difference.
        const int before = int(m_server->received().size());
        const QPair<QByteArray, QByteArray> outcome = transfer(method, "/x.php");
        QCOMPARE(outcome.first, QByteArray("failed"));
        pump(300); // time for a resend to arrive
        QCOMPARE(m_server->received().size() - before, 1);
        const ScriptedHttpServer::Request& arrived = m_server->received().last();
        QCOMPARE(arrived.method, method.split(' ').first());
        QCOMPARE(arrived.body, bodyFor(method));
        if (reused) // the second request really went over the first one's connection
            QCOMPARE(m_server->connections(), 1);
    }

    void bodiesArriveWholeWithTheirLength_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::newRow("form") << QByteArray("POST form");
        QTest::newRow("put") << QByteArray("PUT raw");
        QTest::newRow("raw post") << QByteArray("POST raw");
        QTest::newRow("empty form") << QByteArray("POST empty");
    }
    void bodiesArriveWholeWithTheirLength()
    {
        QFETCH(QByteArray, method);
        m_server->json("/x.php", R"({"result": 1})");
        // The transport hands back the reply text as it came; reading "result" is left to
        // GetNetData.
        QCOMPARE(transfer(method, "/x.php"), qMakePair(QByteArray("finished"), QByteArray(R"({"result": 1})")));
        QCOMPARE(m_server->received().size(), 1);
        const ScriptedHttpServer::Request& arrived = m_server->received().first();
        QCOMPARE(arrived.body, bodyFor(method));
        // For the raw bodies this is 64 * 1024 = 65536, and for the empty form it is "0": the
        // header has to be there even with nothing to send.
        QCOMPARE(arrived.headers.value("content-length"), QByteArray::number(bodyFor(method).size()));
    }

    void backgroundRequestShowsNoOverlayButTimeoutToast()
    {
        Answer slow;
        slow.delayMs = -1;
        m_server->script("/poll.php", slow);
        send("/poll.php", FormFields(), Overlay::Hide);
        QVERIFY(AppFixture::waitFor([this] { return m_server->received().size() == 1; }));
        // Checked while the request is still waiting, since an overlay would be gone after the end
        // in any case.
        QVERIFY(overlays().isEmpty());
        m_app->clock().advance(GetNetData::TIMEOUT_MS);
        QVERIFY(overlays().isEmpty());
        QCOMPARE(toastText(), TimeoutText);
        QCOMPARE(m_failCount, 1);
    }

    void overlayIsCentredScaledOnTopAndSpins()
    {
        // 720 x 1280 units at scale 1.5 cover the full 1080 x 1920 screen, so a click that got
        // past the overlay would land here and be counted.
        auto* below = new TouchArea(720, 1280, m_app->stage());
        below->setScale(GlobalConstant::myScale);
        int belowClicks = 0;
        below->onClick = [&] { ++belowClicks; };

        Answer slow;
        slow.body = R"({"result": 1})";
        slow.delayMs = -1;
        m_server->script("/x.php", slow);
        send("/x.php", FormFields());
        QVERIFY(AppFixture::waitFor([this] { return m_server->received().size() == 1; }));
        QCOMPARE(overlays().size(), 1);
        LoadingInfoMC* overlay = overlays().first();
        // The last child of the stage lies on top of its siblings.
        QCOMPARE(m_app->stage()->children().last(), overlay);
        QCOMPARE(overlay->scale(), 1.5);
        QCOMPARE(QPointF(overlay->x(), overlay->y()), QPointF(0, 0));
        const Node* icon = overlay->mIcon;
        QVERIFY(icon->width() > 0);
        // Positions inside the overlay are in unscaled units, hence 720 and 1920 / 1.5 = 1280
        // here, while the centre below is in screen pixels: 1080 / 2 = 540 and 1920 / 2 = 960.
        QCOMPARE(icon->x(), (720 - icon->width()) / 2);
        QCOMPARE(icon->y(), (1920 / 1.5 - icon->height()) / 2);
        const QPointF iconCentre = icon->mapToScreen(icon->localBounds().center());
        QCOMPARE(iconCentre, QPointF(540, 960));

        const Node* spinner = icon->children().last();
        const double before = spinner->rotation();
        m_app->clock().advance(250);
        // qFuzzyCompare is of no use when one value is 0, and a rotation may well be 0, so both
        // sides are shifted by 1.
        QVERIFY(!qFuzzyCompare(spinner->rotation() + 1, before + 1));

        // The overlay must swallow this click. The same click is repeated after it has gone and
        // then has to arrive.
        m_app->click(QPointF(100, 300));
        QCOMPARE(belowClicks, 0);

        // Removal from the stage and deletion are separate steps. The signal handler looks at the
        // state at removal, where the overlay must already be transparent and empty; this guard
        // shows the deletion after the flush.
        QPointer<LoadingInfoMC> guard(overlay);
        bool disposed = false;
        connect(overlay, &Node::removed, this,
                [&] { disposed = overlay->alpha() == 0 && overlay->numChildren() == 0; });
        m_server->releaseHeld();
        QVERIFY(waitDone());
        QVERIFY(disposed);
        AppFixture::flushDeletes();
        QVERIFY(guard.isNull());
        m_app->click(QPointF(100, 300));
        QCOMPARE(belowClicks, 1);
    }

    void eachRequestRemovesOnlyItsOwnOverlay()
    {
        Answer held;
        held.body = R"({"result": 1})";
        held.delayMs = -1;
        m_server->script("/first.php", held);
        m_server->script("/second.php", held);
        send("/first.php", FormFields());
        send("/second.php", FormFields());
        QVERIFY(AppFixture::waitFor([this] { return m_server->received().size() == 2; }));
        // Listed in stage order, so both[0] belongs to the first request and both[1] to the
        // second.
        const QList<LoadingInfoMC*> both = overlays();
        QCOMPARE(both.size(), 2);

        m_server->releaseHeld("/first.php");
        QVERIFY(waitDone());
        QCOMPARE(overlays(), QList<LoadingInfoMC*>{both[1]});

        m_server->releaseHeld("/second.php");
        // waitDone would return at once here because the first callback has already been counted,
        // so the wait asks for the second.
        QVERIFY(AppFixture::waitFor([this] { return m_okCount == 2; }));
        QVERIFY(overlays().isEmpty());
    }

    void toastSitsAboveTheBottomAndGoesAfterTwoSeconds()
    {
        // Another node on the stage, so that being the last child means something for the toast.
        new Node(m_app->stage());
        CommonInfoBall::show(QStringLiteral("保存成功"));
        CommonInfoBall* toast = GlobalConstant::myComInfoBall;
        QVERIFY(toast);
        QCOMPARE(toast->infoTxt->text(), QStringLiteral("保存成功"));
        QCOMPARE(m_app->stage()->children().last(), toast);
        QCOMPARE(toast->scale(), 1.5);
        QVERIFY(toast->width() > 0 && toast->height() > 0);
        // The toast's width and height are on-screen sizes, as they are taken straight from the
        // screen's pixels. The gap below it is 10 units, which is 15 pixels at scale 1.5.
        QCOMPARE(toast->x(), 1080 / 2.0 - toast->width() / 2);
        QCOMPARE(toast->y(), 1920 - toast->height() - 10 * 1.5);
        QVERIFY(toast->infoTxt->x() > 0 && toast->infoTxt->y() > 0);

        QPointer<CommonInfoBall> guard(toast);
        // Brackets the two seconds: at 1990 ms the toast is up and fully opaque, and at 1990 + 30
        // = 2020 ms it is gone.
        m_app->clock().advance(1990);
        QVERIFY(GlobalConstant::myComInfoBall);
        QCOMPARE(guard->alpha(), 1.0);
        m_app->clock().advance(30);
        QVERIFY(!GlobalConstant::myComInfoBall);
        QVERIFY(toasts().isEmpty());
    }

    // The later toasts come at 500 and 1500 ms and must neither wait their turn nor extend the
    // first one. At 2100 ms the screen has to be empty; a restarted timer would have kept the
    // first toast up until 2500 or 3500 ms.
    void laterToastsAreDroppedNotQueued()
    {
        CommonInfoBall::show(QStringLiteral("第一条"));
        m_app->clock().advance(500);
        CommonInfoBall::show(QStringLiteral("第二条"));
        m_app->clock().advance(1000);
        CommonInfoBall::show(QStringLiteral("第三条"));
        QCOMPARE(toasts().size(), 1);
        QCOMPARE(toastText(), QStringLiteral("第一条"));

        m_app->clock().advance(600);
        QVERIFY(toasts().isEmpty());
        // Long enough for a queued toast to have shown itself.
        m_app->clock().advance(3000);
        QVERIFY(toasts().isEmpty());

        CommonInfoBall::show(QStringLiteral("第四条"));
        QCOMPARE(toastText(), QStringLiteral("第四条"));
    }

    void longToastWrapsWithinTheScreen()
    {
        // One character 60 times, with no spaces, so the text has to break between characters and
        // not between words.
        CommonInfoBall::show(QString(60, QChar(0x8bca)));
        CommonInfoBall* toast = GlobalConstant::myComInfoBall;
        QVERIFY(toast->infoTxt->width() <= CommonInfoBall::WRAP_WIDTH);
        // Higher than two font sizes means that it really wrapped onto more lines.
        QVERIFY(toast->infoTxt->height() > 2 * toast->infoTxt->fontSize());
        QVERIFY(toast->x() >= 0 && toast->x() + toast->width() <= 1080);
    }

    void toastTakenDownWithTheTreeFreesTheSlot()
    {
        CommonInfoBall::show(QStringLiteral("第一条"));
        // Takes the toast away before its time is up. If the slot stayed occupied, the next call
        // would be dropped as if a toast were still showing.
        m_app->stage()->removeChildren();
        CommonInfoBall::show(QStringLiteral("第二条"));
        QCOMPARE(toastText(), QStringLiteral("第二条"));
    }

    // An empty address ends the call before a request or an overlay exists. Neither callback runs,
    // even after twice the timeout, so a caller must not wait for one.
    void emptyAddressSendsNothing()
    {
        GetNetData::send(QString(), FormFields().add("did", "7"), this, okCallback(), failCallback());
        QCOMPARE(GetNetData::liveCount(), 0);
        QVERIFY(overlays().isEmpty());
        pump(100);
        m_app->clock().advance(GetNetData::TIMEOUT_MS * 2);
        QCOMPARE(m_okCount + m_failCount, 0);
        QCOMPARE(toastText(), QString());
        QVERIFY(m_server->received().isEmpty());
    }

    // The method asked for counts with a raw body alone: no body makes a GET, and form fields make
    // a POST even when Put is passed.
    void bodyAndMethodChooseTheRequest_data()
    {
        QTest::addColumn<BodyKind>("body");
        QTest::addColumn<Method>("method");
        QTest::addColumn<QByteArray>("expectedMethod");
        QTest::newRow("no body: GET") << BodyKind::None << Method::Post << QByteArray("GET");
        QTest::newRow("no body, put: GET") << BodyKind::None << Method::Put << QByteArray("GET");
        QTest::newRow("empty fields: POST") << BodyKind::EmptyFields << Method::Post << QByteArray("POST");
        QTest::newRow("fields: POST") << BodyKind::Fields << Method::Post << QByteArray("POST");
        QTest::newRow("fields, put: POST") << BodyKind::Fields << Method::Put << QByteArray("POST");
        QTest::newRow("raw, put: PUT") << BodyKind::Raw << Method::Put << QByteArray("PUT");
        QTest::newRow("raw, post: POST") << BodyKind::Raw << Method::Post << QByteArray("POST");
    }
    void bodyAndMethodChooseTheRequest()
    {
        QFETCH(BodyKind, body);
        QFETCH(Method, method);
        QFETCH(QByteArray, expectedMethod);
        // Holds zero bytes, so a body handled as a C string would arrive cut short.
        const QByteArray jpeg = QByteArray::fromHex("ffd8ffe000104a46494600010100") + QByteArray(3, '\0') + "\xff\xd9";
        // Left as it is for BodyKind::None: a default Body means no body at all, which differs
        // from a FormFields without entries.
        GetNetData::Body loadData;
        QByteArray expectedBody;
        switch (body) {
        case BodyKind::None:
            break;
        case BodyKind::EmptyFields:
            loadData = FormFields();
            break;
        case BodyKind::Fields:
            loadData = FormFields().add("did", "7");
            expectedBody = "did=7";
            break;
        case BodyKind::Raw:
            loadData = jpeg;
            expectedBody = jpeg;
            break;
        }
        m_server->json("/quorina/add_message_picture.php", R"({"result": 1})");
        send("/quorina/add_message_picture.php?did=7&mid=3", loadData, Overlay::Show, method);
        QVERIFY(waitDone());
        QCOMPARE(m_okCount, 1);
        QCOMPARE(m_server->received().size(), 1);
        const ScriptedHttpServer::Request& r = m_server->received().first();
        QCOMPARE(r.method, expectedMethod);
        // The query in the address must pass through unchanged, for a POST with fields as well.
        QCOMPARE(r.target, QByteArray("/quorina/add_message_picture.php?did=7&mid=3"));
        QCOMPARE(r.body, expectedBody);
        // A GET sends no body, so no length is asked of it. Empty fields must announce "0".
        if (body != BodyKind::None)
            QCOMPARE(r.headers.value("content-length"), QByteArray::number(expectedBody.size()));
        if (body == BodyKind::Fields || body == BodyKind::EmptyFields)
            QVERIFY(r.headers.value("content-type").startsWith("application/x-www-form-urlencoded"));
    }

    void formFieldsAreEncodedInOrder()
    {
        // The names contain +, & and =, which would split or change the fields if they were sent
        // unescaped.
        const QStringList pictures{"a.jpg", "b+c.jpg", "d&e=f.jpg"};
        FormFields fields;
        fields.add("did", "7").add("title", "高血压 饮食").addList("picturelist[]", pictures).add("note", "1+1=2&x");
        m_server->json("/quorina/add_article.php", R"({"result": 1})");
        send("/quorina/add_article.php", fields);
        QVERIFY(waitDone());
        const QByteArray body = m_server->received().first().body;
        // A space becomes %20 and a real plus %2B, so no bare + is left that a form decoder could
        // read as a space. The list repeats its key for each picture, and the brackets are escaped
        // too.
        QCOMPARE(body, QByteArray("did=7&title=%E9%AB%98%E8%A1%80%E5%8E%8B%20%E9%A5%AE%E9%A3%9F"
                                  "&picturelist%5B%5D=a.jpg&picturelist%5B%5D=b%2Bc.jpg&picturelist%5B%5D=d%26e%3Df.jpg"
                                  "&note=1%2B1%3D2%26x"));
        // Decoding the body again shows that it means what was put in. A list of pairs is
        // compared, since a map would lose the repeated key and the order.
        const QList<QPair<QString, QString>> decoded =
            QUrlQuery(QString::fromUtf8(body)).queryItems(QUrl::FullyDecoded);
        const QList<QPair<QString, QString>> expected{{"did", "7"},
                                                      {"title", "高血压 饮食"},
                                                      {"picturelist[]", pictures[0]},
                                                      {"picturelist[]", pictures[1]},
                                                      {"picturelist[]", pictures[2]},
                                                      {"note", "1+1=2&x"}};
        QCOMPARE(decoded, expected);
    }

private:
    GetNetData::Ok okCallback()
    {
        return [this](const QJsonObject& reply) {
            ++m_okCount;
            m_reply = reply;
        };
    }
    // The failure callback gets no argument, so a test that needs the reason has to ask
    // GetNetData::failure() inside it.
    GetNetData::Fail failCallback()
    {
        return [this] { ++m_failCount; };
    }
    void send(const QString& path, GetNetData::Body body, Overlay overlay = Overlay::Show, Method method = Method::Post)
    {
        GetNetData::send(m_server->url(path), std::move(body), this, okCallback(), failCallback(), overlay, method);
    }
    // Gives the bytes that transfer should put on the wire for this name. The form fields are
    // written out in both places and must stay the same.
    static QByteArray bodyFor(const QByteArray& method)
    {
        if (method == "POST form")
            return FormFields().add("name", QStringLiteral("张三")).add("n", 7).encode();
        if (method == "POST empty")
            return {};
        return QByteArray(64 * 1024, 'x'); // larger than one socket write
    }

    // Runs one transfer straight on the transport; "finished" with the reply text, or "failed".
    QPair<QByteArray, QByteArray> transfer(const QByteArray& method, const QString& path)
    {
        // Goes around GetNetData, so there is no overlay, toast or timeout from the app's clock;
        // what comes back is the transport's own outcome.
        Http* http = Http::instance();
        const QUrl url(m_server->url(path));
        HttpReply* reply = nullptr;
        if (method == "POST form")
            reply = http->post(url, FormFields().add("name", QStringLiteral("张三")).add("n", 7));
        else if (method == "POST empty")
            reply = http->post(url, FormFields());
        else if (method == "PUT raw")
            reply = http->put(url, bodyFor(method));
        else
            reply = http->postRaw(url, bodyFor(method));
        // An empty first part means that no signal has come yet. If the wait runs out it stays
        // empty, matches neither "finished" nor "failed", and so fails the caller's comparison.
        QPair<QByteArray, QByteArray> outcome;
        connect(reply, &HttpReply::finished, this, [&](const QByteArray& body) { outcome = {"finished", body}; });
        connect(reply, &HttpReply::failed, this, [&] { outcome = {"failed", {}}; });
        AppFixture::waitFor([&] { return !outcome.first.isEmpty(); });
        // The reply is left to the caller of the transport, so it has to be let go here.
        reply->deleteLater();
        return outcome;
    }

    // True after the first callback of either kind, false if the wait runs out. The counts are
    // reset in init alone, so a second call within one test returns at once.
    bool waitDone()
    {
        return AppFixture::waitFor([this] { return m_okCount + m_failCount > 0; });
    }
    // The condition never holds, so this lets the full time pass for sockets without moving the
    // app's clock.
    static void pump(int ms)
    {
        AppFixture::waitFor([] { return false; }, ms);
    }
    // Looks at direct children of the stage and keeps their order. Nodes already released are
    // skipped, as they no longer count as showing.
    template <class T> QList<T*> childrenOfType() const
    {
        QList<T*> out;
        for (Node* n : m_app->stage()->children())
            if (auto* t = qobject_cast<T*>(n); t && !t->isReleased())
                out.append(t);
        return out;
    }
    QList<LoadingInfoMC*> overlays() const { return childrenOfType<LoadingInfoMC>(); }
    QList<CommonInfoBall*> toasts() const { return childrenOfType<CommonInfoBall>(); }
    // Empty when no toast is up, so comparing with QString() checks that nothing is shown.
    static QString toastText()
    {
        return GlobalConstant::myComInfoBall ? GlobalConstant::myComInfoBall->infoTxt->text() : QString();
    }
    // Port 0 lets the system choose a free one. The number must be read before close, because
    // serverPort returns 0 once the socket has stopped listening.
    static quint16 freePort()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const quint16 port = probe.serverPort();
        probe.close();
        return port;
    }

    // Declared before m_app, and members are destroyed in reverse order, so the server would go
    // after an app that is still alive.
    std::unique_ptr<ScriptedHttpServer> m_server;
    std::unique_ptr<AppFixture> m_app;
    int m_okCount = 0;
    int m_failCount = 0;
    // Filled by the success callback alone; it stays empty in a row that fails.
    QJsonObject m_reply;
};

// Provides main and runs the private slots as tests. The include after it is needed because a
// Q_OBJECT class defined in a .cpp file has its moc code compiled in here.
QTEST_MAIN(TestRequestClient)
#include "tst_request_client.moc"
