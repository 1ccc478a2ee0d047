// The live channel: its address and cookie, the back-off of its reconnects,
// a server without it, silence, the background, the numbering of its frames
// (bad ones included), the real WebSocket adapter, and the windows that ask
// again at once on its events, checked by what the reference server received.

#include "AppFixture.h"
#include "DataServerProcess.h"
#include "DemoSession.h"
#include "FakeLiveSocket.h"
#include "FakeSoftKeyboard.h"
#include "FakeVoiceDevices.h"
#include "ScriptedHttpServer.h"
#include "TimedStreamPlayer.h"
#include "TimedWavPlayer.h"
#include "WavFileMicrophone.h"

#include "main/MainForm.h"
#include "net/QtLiveSocket.h"
#include "static/GetNetData.h"
#include "static/GlobalConstant.h"
#include "static/net/LiveChannel.h"
#include "static/net/LiveEvents.h"
#include "win/content/RemindAffairs.h"
#include "win/secondWin/DialogServiceWin.h"
#include "win/secondWin/EditTabWin.h"
#include "win/secondWin/QuestionContentCell.h"
#include "win/secondWin/SecondLayerWin.h"
#include "win/secondWin/dialog/DialogFooter.h"
#include "win/secondWin/dialog/DialogItem.h"
#include "win/topmostWin/TopmostMc.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>
#include <QWebSocket>
#include <QWebSocketServer>

#include <algorithm>
#include <memory>

namespace {

// Hello.arg(3) gives {"kind":"hello","seq":3}. The number stays outside quotes because a frame
// with its number as text counts as a bad one, as the "number as text" row below shows.
const QString Hello = QStringLiteral(R"({"kind":"hello","seq":%1})");
const QString HistoryScript = QStringLiteral("message_history.php");
const QString NotificationScript = QStringLiteral("doctor_notification.php");
// A demo patient with a dialog, and one more.
const QString Patient = QStringLiteral("1");
const QString OtherPatient = QStringLiteral("2");

// Picks a set share of each cap, recording the caps it was given.
struct ShareOfCap {
    double share = 0;
    QList<qint64> caps;
    // The returned function captures this struct by pointer. Copies the channel makes of the
    // function therefore still append to the caps the test reads back. With share 0.5 a cap of
    // 1000 is recorded as 1000 and answered with 500.
    LiveChannel::Jitter jitter()
    {
        return [this](qint64 cap) {
            caps.append(cap);
            return qint64(double(cap) * share);
        };
    }
};

// Ignores the cap and answers 0. The reconnect is still handed to the manual clock rather than
// made inside the drop, which is why the tests call advance(0) after a break before they count
// attempts.
LiveChannel::Jitter noDelay()
{
    return [](qint64) { return qint64(0); };
}

// What the hub told, in order: "message:1", "booking", "warning", "question:2", "counts", "resync".
class HubLog : public QObject {
public:
    // Each lambda is connected with this log as its context object, so Qt removes the connections
    // when the log is destroyed. The hub is shared by the whole process; without that, a later
    // test's events would run lambdas on a dead log. No Q_OBJECT is needed, since the class has no
    // signals or slots of its own.
    HubLog()
    {
        LiveEvents& hub = LiveEvents::hub();
        connect(&hub, &LiveEvents::messageArrived, this, [this](const QString& uid) { told << "message:" + uid; });
        connect(&hub, &LiveEvents::bookingsChanged, this, [this] { told << "booking"; });
        connect(&hub, &LiveEvents::warningsChanged, this, [this] { told << "warning"; });
        connect(&hub, &LiveEvents::questionsChanged, this, [this](const QString& tab) { told << "question:" + tab; });
        connect(&hub, &LiveEvents::countsChanged, this, [this] { told << "counts"; });
        connect(&hub, &LiveEvents::resync, this, [this] { told << "resync"; });
    }
    QStringList told;
};

// Builds the reply body of the question list with one row per id, in the order given: id 12
// becomes qid "12" and title "Q12". The ids go out as text, and the rows share one date, so the
// ids are what tells them apart.
QByteArray questionPage(const QList<qint64>& ids)
{
    QJsonArray rows;
    for (const qint64 id : ids)
        rows.append(QJsonObject{
            {"qid", QString::number(id)}, {"title", "Q" + QString::number(id)}, {"datetime", "2026-12-23 09:00:00"}});
    return QJsonDocument(QJsonObject{{"result", 1}, {"msg", ""}, {"resultlist", rows}}).toJson(QJsonDocument::Compact);
}

// The question ids of a tab's list, top to bottom.
QList<qint64> listedQuestions(const EditTabWin* tab)
{
    // The tab's content node may hold children other than question cells; the cast drops those.
    // The cells are then sorted by their y, so the result is the order on screen and not the order
    // in which the nodes were added.
    QList<const QuestionContentCell*> cells;
    for (const Node* child : tab->mContent->children())
        if (const auto* cell = qobject_cast<const QuestionContentCell*>(child))
            cells.append(cell);
    std::ranges::sort(cells, {}, [](const QuestionContentCell* cell) { return cell->y(); });
    QList<qint64> ids;
    for (const QuestionContentCell* cell : cells)
        ids.append(cell->questionId());
    return ids;
}

} // namespace

class TestLive : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this after each data row as well, and after a failed check, so it has to cope
    // with members that were never set. The order is from the user to the used: the log, then the
    // app, then the server it talks to, then the fakes.
    void cleanup()
    {
        m_log.reset();
        if (m_app) {
            // Requests get up to three seconds of real time to finish. One that is still out after
            // that is ended by moving the manual clock past the request timeout, so that no reply
            // handler is left when the app goes.
            AppFixture::settled(3000);
            if (GetNetData::liveCount() != 0)
                m_app->clock().advance(GetNetData::TIMEOUT_MS);
            if (GlobalConstant::myMainForm)
                GlobalConstant::myMainForm->removeFromParent();
        }
        m_app.reset();
        m_server.reset();
        // The slot was given a raw pointer to the fake, so it is uninstalled before the fake is
        // destroyed. The same goes for the voice devices below.
        m_keyboardInstalled.uninstall();
        m_keyboard.reset();
        m_devicesInstalled.uninstall();
        m_devices.reset();
    }

    void addressFollowsTheDataServer_data()
    {
        QTest::addColumn<QString>("dataServer");
        QTest::addColumn<QString>("live");
        // Host, port and path are kept and "live" is added to the end of the path. Only the scheme
        // changes: http becomes ws and https becomes wss. QUrl stores schemes in lower case, so
        // the HTTPS row ends up the same as the https one.
        QTest::newRow("http") << "http://10.0.0.2:8642/quorina/"
                              << "ws://10.0.0.2:8642/quorina/live";
        QTest::newRow("https") << "https://clinic.example/quorina/"
                               << "wss://clinic.example/quorina/live";
        QTest::newRow("upper-case scheme") << "HTTPS://clinic.example/quorina/"
                                           << "wss://clinic.example/quorina/live";
        QTest::newRow("other scheme") << "ftp://clinic.example/quorina/"
                                      << "";
    }
    void addressFollowsTheDataServer()
    {
        QFETCH(QString, dataServer);
        QFETCH(QString, live);
        QCOMPARE(LiveChannel::addressFor(QUrl(dataServer)).toString(), live);
    }

    void upgradeCarriesTheSessionCookie()
    {
        startFixture();
        const QUrl dataServer(GlobalConstant::nDataServerURL);
        QNetworkCookieJar* jar = Http::instance()->manager()->cookieJar();
        // The cookie is put into the jar that ordinary requests use, as if a sign-in reply had set
        // it. The attributes stay behind in the jar: the upgrade is expected to carry the bare
        // name=value pair.
        QVERIFY(
            jar->setCookiesFromUrl(QNetworkCookie::parseCookies("TSR_SESSION=abc123; HttpOnly; Path=/"), dataServer));
        LiveChannel::open(noDelay());
        // Checked without moving the clock, so the first attempt has to be made inside open()
        // itself and not be scheduled like a reconnect.
        QCOMPARE(m_app->live().attempts(), 1);
        QCOMPARE(m_app->live().latest()->url(), LiveChannel::addressFor(dataServer));
        QCOMPARE(m_app->live().latest()->cookie(), QByteArray("TSR_SESSION=abc123"));
        // Open already: a second sign-in step starts nothing more.
        LiveChannel::open(noDelay());
        QCOMPARE(m_app->live().attempts(), 1);
    }

    void reconnectsBackOffWithFullJitter_data()
    {
        QTest::addColumn<double>("share");
        QTest::addColumn<QList<qint64>>("delays");
        // The cap doubles from 1000 ms with each failed attempt and is held at 60000: after 32000
        // the next step would be 64000. The other rows take half of the cap and none of it, so the
        // same breaks give 500 up to 30000, or 0 each time.
        QTest::newRow("whole cap") << 1.0 << QList<qint64>{1000, 2000, 4000, 8000, 16000, 32000, 60000, 60000};
        QTest::newRow("half the cap") << 0.5 << QList<qint64>{500, 1000, 2000, 4000, 8000, 16000, 30000, 30000};
        QTest::newRow("no delay") << 0.0 << QList<qint64>{0, 0, 0, 0, 0, 0, 0, 0};
    }
    void reconnectsBackOffWithFullJitter()
    {
        QFETCH(double, share);
        QFETCH(QList<qint64>, delays);
        startFixture();
        ShareOfCap jitter{share, {}};
        LiveChannel::open(jitter.jitter());
        FakeLiveSocket& live = m_app->live();
        // Each round breaks the newest connection and pins the delay to the millisecond. For a
        // delay of 1000 the clock goes 999 ms and no attempt may be made, then 1 ms more and
        // exactly one must be. A zero delay has no "just before", so it is only given advance(0).
        for (const qint64 delay : delays) {
            const int before = live.attempts();
            live.latest()->drop();
            if (delay > 0) {
                m_app->clock().advance(delay - 1);
                QCOMPARE(live.attempts(), before);
            }
            m_app->clock().advance(delay > 0 ? 1 : 0);
            QCOMPARE(live.attempts(), before + 1);
        }
        // The same caps are expected whatever share was drawn. The back-off has to grow with the
        // number of breaks and not with the delay that was really waited; otherwise the "no delay"
        // row would never leave the first cap.
        const QList<qint64> caps{1000, 2000, 4000, 8000, 16000, 32000, 60000, 60000};
        QCOMPARE(jitter.caps, caps);

        // A connection that said hello starts the back-off over.
        live.latest()->accept();
        live.latest()->send(Hello.arg(0));
        live.latest()->drop();
        // The eight breaks above ended at a cap of 60000, so a ninth cap equal to the first can
        // only come from starting over. Without the hello resetting the count, 60000 would be
        // recorded here again.
        QCOMPARE(jitter.caps.last(), LiveChannel::FIRST_CAP_MS);
    }

    void onlyA404EndsTheChannel_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("askedAgain");
        QTest::newRow("404: no channel") << 404 << false;
        QTest::newRow("401: session refused") << 401 << true;
        QTest::newRow("503") << 503 << true;
        QTest::newRow("no status") << 0 << true;
    }
    void onlyA404EndsTheChannel()
    {
        QFETCH(int, status);
        QFETCH(bool, askedAgain);
        FakeLiveSocket& live = startChannel();
        // Traced for 404: attempts() stays at 1 to the end of the test. For 503 the retry makes it
        // at least 2, the new open() adds one at once, and the return from the background adds
        // another, hence the comparison with before + 1 at the end.
        live.latest()->refuse(status);
        m_app->clock().advance(10 * LiveChannel::MAX_CAP_MS);
        QCOMPARE(live.attempts() > 1, askedAgain);

        // Signed out and in again, the same server is not asked once it said it has none.
        LiveChannel::close();
        const int before = live.attempts();
        LiveChannel::open(noDelay());
        QCOMPARE(live.attempts() > before, askedAgain);
        // Nor after a trip to the background.
        m_app->app().sendToBackground();
        m_app->app().activate();
        m_app->clock().advance(LiveChannel::MAX_CAP_MS);
        QCOMPARE(live.attempts() > before + 1, askedAgain);
    }

    void silenceCountsAsABreak()
    {
        FakeLiveSocket& live = startChannel();
        // A QPointer turns null only when the connection object is really destroyed. That is why
        // the deletes are flushed before each look at it: a connection already given up but still
        // waiting for its deletion would look alive.
        QPointer<FakeLiveConnection> first = live.latest();
        first->accept();
        // Silence has two steps. After PING_AFTER_MS without a sign of life one ping goes out, and
        // after SILENCE_MS the connection is given up and replaced. Each limit is tried one
        // millisecond early and then exactly on time.
        m_app->clock().advance(LiveChannel::PING_AFTER_MS - 1);
        QCOMPARE(first->pings(), 0);
        m_app->clock().advance(1);
        QCOMPARE(first->pings(), 1);
        // The pong is a sign of life: the 60 s start again from it.
        first->pong();
        m_app->clock().advance(LiveChannel::SILENCE_MS - 1);
        AppFixture::flushDeletes();
        QVERIFY(first);
        QCOMPARE(live.attempts(), 1);
        m_app->clock().advance(1);
        AppFixture::flushDeletes();
        QVERIFY(!first);
        QCOMPARE(live.attempts(), 2);
        // So is a frame.
        live.latest()->accept();
        m_app->clock().advance(LiveChannel::SILENCE_MS - 1);
        live.latest()->send(Hello.arg(0));
        // By now almost twice SILENCE_MS has passed since the connection was accepted, with one
        // frame in the middle. It survives only because the frame started the count again.
        m_app->clock().advance(LiveChannel::SILENCE_MS - 1);
        QCOMPARE(live.attempts(), 2);
        // An upgrade that never answers is let go after the same silence.
        live.latest()->drop();
        m_app->clock().advance(0);
        QCOMPARE(live.attempts(), 3);
        // The third connection is never accepted, so no opened signal ever starts a count for it.
        // The limit therefore has to run from the attempt itself, or an upgrade without an answer
        // would hold the channel for good. The replacement comes within the same advance because
        // its delay is 0.
        m_app->clock().advance(LiveChannel::SILENCE_MS);
        QCOMPARE(live.attempts(), 4);
    }

    void signOutStopsIt()
    {
        FakeLiveSocket& live = startChannel();
        QPointer<FakeLiveConnection> connection = live.latest();
        connection->accept();
        connection->send(Hello.arg(3));
        LiveChannel::close();
        AppFixture::flushDeletes();
        QVERIFY(!LiveChannel::current());
        QVERIFY(!connection);
        // Either of these would bring back a channel that was merely paused or broken: a return to
        // the foreground, or time passing. After close() neither may, so the one attempt made at
        // the start stays the only one.
        m_app->app().sendToBackground();
        m_app->app().activate();
        m_app->clock().advance(10 * LiveChannel::MAX_CAP_MS);
        QCOMPARE(live.attempts(), 1);
        QCOMPARE(m_log->told, QStringList());
    }

    void backgroundPausesAndReturnRefreshesOnce_data()
    {
        QTest::addColumn<bool>("downOnReturn");
        QTest::addColumn<int>("helloOnReturn");
        // The last number seen before the pause is 5. A hello of 5 on return means nothing was
        // missed and 9 means four events were, yet both rows expect the same single resync,
        // because the return itself calls for a refresh.
        QTest::newRow("nothing missed") << false << 5;
        QTest::newRow("events missed") << false << 9;
        QTest::newRow("server down on return") << true << 5;
    }
    void backgroundPausesAndReturnRefreshesOnce()
    {
        QFETCH(bool, downOnReturn);
        QFETCH(int, helloOnReturn);
        FakeLiveSocket& live = startChannel();
        QPointer<FakeLiveConnection> first = live.latest();
        first->accept();
        first->send(Hello.arg(5));
        // On a desktop the window's activation alone changes nothing.
        m_app->app().activate();
        QCOMPARE(live.attempts(), 1);

        m_app->app().sendToBackground();
        AppFixture::flushDeletes();
        QVERIFY(!first);
        // Long enough for many reconnects at no delay. The count staying at 1 shows that the
        // background pauses the channel and is not treated as a break to recover from.
        m_app->clock().advance(10 * LiveChannel::MAX_CAP_MS);
        QCOMPARE(live.attempts(), 1);
        QCOMPARE(m_log->told, QStringList());

        m_app->app().activate();
        QCOMPARE(live.attempts(), 2);
        // When the first attempt after the return fails, the resync is told right away, so the
        // windows can refresh by ordinary requests while the channel is still down. The hello that
        // follows later must then not tell a second one.
        if (downOnReturn) {
            live.latest()->drop();
            QCOMPARE(m_log->told, QStringList{"resync"});
            m_app->clock().advance(0);
            QCOMPARE(live.attempts(), 3);
        }
        QCOMPARE(m_log->told.size(), downOnReturn ? 1 : 0); // asked when the channel is back, not before
        live.latest()->accept();
        live.latest()->send(Hello.arg(helloOnReturn));
        // The booking carries the number right after the hello's, 6 after 5 or 10 after 9. It has
        // to be told as a plain event, which shows that the hello on return set the count; a stale
        // count of 5 would turn 10 into a gap and add a resync.
        live.latest()->send(QStringLiteral(R"({"kind":"booking","seq":%1})").arg(helloOnReturn + 1));
        QCOMPARE(m_log->told, (QStringList{"resync", "booking"}));
    }

    void framesAreNumberedAndTold_data()
    {
        QTest::addColumn<QStringList>("frames"); // "drop": the connection breaks and the next one opens
        QTest::addColumn<QStringList>("told");
        // A hello of 3 makes 3 the last number seen, so the next event in order is 4. The rows
        // below are built on that.
        const QString hello3 = Hello.arg(3);
        QTest::newRow("every kind in order") << QStringList{hello3,
                                                            R"({"kind":"message","uid":"7","seq":4})",
                                                            R"({"kind":"booking","seq":5})",
                                                            R"({"kind":"warning","seq":6})",
                                                            R"({"kind":"question","tabid":"2","seq":7})",
                                                            R"({"kind":"counts","seq":8,"newMessageCount":"3"})"}
                                             << QStringList{"message:7", "booking", "warning", "question:2", "counts"};
        // From 3 the frame 6 skips 4 and 5. What was missed is unknown, so a resync stands in for
        // the event and for those before it. The count moves on to 6, and 7 is in order again and
        // told.
        QTest::newRow("gap: one resync, its event not told")
            << QStringList{hello3, R"({"kind":"booking","seq":6})", R"({"kind":"warning","seq":7})"}
            << QStringList{"resync", "warning"};
        // Traced from 3: 4 is told; the second 4 and the 2 are not above the last number and are
        // dropped; 6 skips 5 and gives the resync; the second 6 is a repeat of a number already
        // taken.
        QTest::newRow("repeats ignored") << QStringList{hello3,
                                                        R"({"kind":"booking","seq":4})",
                                                        R"({"kind":"booking","seq":4})",
                                                        R"({"kind":"warning","seq":2})",
                                                        R"({"kind":"booking","seq":6})",
                                                        R"({"kind":"booking","seq":6})"}
                                         << QStringList{"booking", "resync"};
        QTest::newRow("same hello after a reconnect") << QStringList{hello3, R"({"kind":"booking","seq":4})", "drop",
                                                                     Hello.arg(4), R"({"kind":"warning","seq":5})"}
                                                      << QStringList{"booking", "warning"};
        // The first reconnect brings 5 where 3 was the last number, so something was missed and
        // one resync is told. The hello also sets the count to 5, so the second reconnect with the
        // same 5 tells nothing.
        QTest::newRow("changed hello after a reconnect")
            << QStringList{hello3, "drop", Hello.arg(5), "drop", Hello.arg(5)} << QStringList{"resync"};
        QTest::newRow("first hello is the baseline, whatever its number")
            << QStringList{Hello.arg(900), R"({"kind":"booking","seq":901})"} << QStringList{"booking"};
        // A kind this client doesn't know must still use up its number. If 4 were thrown away, the
        // booking with 5 would look like a gap and give a resync.
        QTest::newRow("unknown kind counts, tells nothing")
            << QStringList{hello3, R"({"kind":"prescription","seq":4})", R"({"kind":"booking","seq":5})"}
            << QStringList{"booking"};
        QTest::newRow("unknown members ignored")
            << QStringList{hello3, R"({"kind":"message","uid":"7","seq":4,"text":"hi","extra":[1,2]})"}
            << QStringList{"message:7"};
        // Bad frames: nothing told, no break, and the next good one is told.
        const QString next4 = R"({"kind":"booking","seq":4})";
        // Follows frames whose number is good but whose content is not. Their 4 is used up, so the
        // next good frame is 5; with the number thrown away, 5 would be a gap and "resync" would
        // be told in place of "booking".
        const QString next5 = R"({"kind":"booking","seq":5})";
        QTest::newRow("not JSON") << QStringList{hello3, "{kind", next4} << QStringList{"booking"};
        QTest::newRow("empty") << QStringList{hello3, "", next4} << QStringList{"booking"};
        QTest::newRow("an array") << QStringList{hello3, "[1,2]", next4} << QStringList{"booking"};
        QTest::newRow("no number") << QStringList{hello3, R"({"kind":"booking"})", next4} << QStringList{"booking"};
        QTest::newRow("number as text") << QStringList{hello3, R"({"kind":"booking","seq":"4"})", next4}
                                        << QStringList{"booking"};
        QTest::newRow("fraction") << QStringList{hello3, R"({"kind":"booking","seq":4.5})", next4}
                                  << QStringList{"booking"};
        QTest::newRow("negative") << QStringList{hello3, R"({"kind":"booking","seq":-1})", next4}
                                  << QStringList{"booking"};
        QTest::newRow("huge") << QStringList{hello3, R"({"kind":"booking","seq":1e300})", next4}
                              << QStringList{"booking"};
        // A hello that has no number sets no baseline. If it were read as 0, the hello of 3 after
        // it would look changed and add a resync to what is told.
        QTest::newRow("hello without number")
            << QStringList{R"({"kind":"hello"})", hello3, next4} << QStringList{"booking"};
        QTest::newRow("message without patient")
            << QStringList{hello3, R"({"kind":"message","seq":4})", next5} << QStringList{"booking"};
        QTest::newRow("patient as a number")
            << QStringList{hello3, R"({"kind":"message","uid":3,"seq":4})", next5} << QStringList{"booking"};
        QTest::newRow("question without tab")
            << QStringList{hello3, R"({"kind":"question","tabid":"","seq":4})", next5} << QStringList{"booking"};
        QTest::newRow("no kind") << QStringList{hello3, R"({"seq":4})", next5} << QStringList{"booking"};
    }
    void framesAreNumberedAndTold()
    {
        QFETCH(QStringList, frames);
        QFETCH(QStringList, told);
        FakeLiveSocket& live = startChannel();
        live.latest()->accept();
        int breaks = 0;
        for (const QString& frame : frames) {
            // Not a frame but an instruction to the loop. The advance(0) lets the reconnect run,
            // so that latest() is the new connection before it is accepted and the following
            // frames go to it.
            if (frame == QLatin1String("drop")) {
                live.latest()->drop();
                m_app->clock().advance(0);
                live.latest()->accept();
                ++breaks;
                continue;
            }
            live.latest()->send(frame);
        }
        QCOMPARE(m_log->told, told);
        // One attempt for the opening and one for each "drop" in the row. A frame that made the
        // channel give its connection up and ask again would raise the count.
        QCOMPARE(live.attempts(), 1 + breaks);
    }

    void realSocketUpgradesWithTheCookie()
    {
        startFixture();
        QWebSocketServer server(QStringLiteral("live"), QWebSocketServer::NonSecureMode);
        // No port is given, so the system picks a free one; the address below asks the server
        // which it was. Test runs on one machine then can't collide.
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QPointer<QWebSocket> peer;
        QByteArray cookieSeen;
        QString pathSeen;
        connect(&server, &QWebSocketServer::newConnection, this, [&] {
            peer = server.nextPendingConnection();
            peer->setParent(&server); // handed over without an owner
            cookieSeen = peer->request().rawHeader("Cookie");
            pathSeen = peer->request().url().path();
            peer->sendTextMessage(Hello.arg(1));
        });
        QtLiveSocket socket;
        const QUrl address(QStringLiteral("ws://127.0.0.1:%1/quorina/live").arg(server.serverPort()));
        std::unique_ptr<LiveConnection> connection(socket.connectTo(address, "TSR_SESSION=abc123"));
        // The spies are attached before the event loop runs again. The handshake needs that loop,
        // so none of the signals counted below can have been missed.
        QSignalSpy opened(connection.get(), &LiveConnection::opened);
        QSignalSpy texts(connection.get(), &LiveConnection::textReceived);
        QSignalSpy pongs(connection.get(), &LiveConnection::pongReceived);
        QSignalSpy closed(connection.get(), &LiveConnection::closed);
        QVERIFY(AppFixture::waitFor([&] { return texts.size() == 1; }));
        QCOMPARE(opened.size(), 1);
        QCOMPARE(texts.first().first().toString(), Hello.arg(1));
        QCOMPARE(cookieSeen, QByteArray("TSR_SESSION=abc123"));
        QCOMPARE(pathSeen, QStringLiteral("/quorina/live"));
        connection->ping();
        QVERIFY(AppFixture::waitFor([&] { return pongs.size() == 1; }));
        peer->close();
        QVERIFY(AppFixture::waitFor([&] { return closed.size() == 1; }));
        // The condition is never met, so this simply runs the event loop for 100 ms. It gives a
        // second closed signal time to arrive before the count is taken; without it the check
        // would pass too early.
        AppFixture::waitFor([] { return false; }, 100);
        QCOMPARE(closed.size(), 1);
    }

    void realSocketTellsTheRefusalStatus_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("404") << 404;
        QTest::newRow("401") << 401;
    }
    void realSocketTellsTheRefusalStatus()
    {
        QFETCH(int, status);
        startFixture();
        ScriptedHttpServer server;
        ScriptedHttpServer::Answer answer;
        answer.status = status;
        answer.body = "{}";
        server.script(QStringLiteral("/quorina/live"), answer);
        QtLiveSocket socket;
        QUrl address(server.url(QStringLiteral("/quorina/live")));
        // The same host and port, but asked as a WebSocket. The plain HTTP server answers the
        // upgrade request with the scripted status, which is what a data server without the
        // channel, or one refusing the session, would do.
        address.setScheme(QStringLiteral("ws"));
        std::unique_ptr<LiveConnection> connection(socket.connectTo(address, {}));
        QSignalSpy refused(connection.get(), &LiveConnection::refused);
        QSignalSpy closed(connection.get(), &LiveConnection::closed);
        QVERIFY(AppFixture::waitFor([&] { return refused.size() == 1; }));
        QCOMPARE(refused.first().first().toInt(), status);
        AppFixture::waitFor([] { return false; }, 100);
        // A refused upgrade ends in refused alone. If closed came as well, whoever listens would
        // hear of one failure twice.
        QCOMPARE(closed.size(), 0);
        QCOMPARE(server.received().size(), 1);
        QCOMPARE(server.received().first().headers.value("upgrade").toLower(), QByteArray("websocket"));
    }

    void messageForTheOpenDialogAsksAtOnce_data()
    {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<bool>("asks");
        QTest::newRow("its patient") << R"({"kind":"message","uid":"1","seq":1})" << true;
        QTest::newRow("another patient") << R"({"kind":"message","uid":"2","seq":1})" << false;
        // The hello said 0, so 4 is a gap. The booking itself doesn't concern a dialog, as the
        // next row shows with 1; it is the resync standing in for it that makes the dialog ask.
        QTest::newRow("gap: resync") << R"({"kind":"booking","seq":4})" << true;
        QTest::newRow("booking") << R"({"kind":"booking","seq":1})" << false;
    }
    void messageForTheOpenDialogAsksAtOnce()
    {
        QFETCH(QString, frame);
        QFETCH(bool, asks);
        startDemo();
        auto* win = new DialogServiceWin(Patient);
        GlobalConstant::mySecondWin->openWin(win);
        AppFixture::settled();
        // Carries the manual clock past the opening of the window and the footer's switches, with
        // two frames to spare, so that nothing started by the opening is mistaken for an answer to
        // the frame.
        m_app->clock().advance(SecondLayerWin::OPEN_MS + 3 * DialogFooter::SWITCH_MS + 2 * ManualScheduler::FRAME_MS);
        QVERIFY(AppFixture::settled());
        const QPointer<FakeLiveConnection> connection = openChannelAtZero();
        // Opening the dialog has already asked for history. The journal is emptied so that what it
        // holds afterwards was caused by the frame.
        m_server->clearJournal();

        connection->send(frame);
        // At once: the request is out before the clock or the event loop moves.
        QCOMPARE(GetNetData::liveCount() > 0, asks);
        QVERIFY(AppFixture::settled());
        const QList<DataServerProcess::Request> history = m_server->requestsTo(HistoryScript);
        QCOMPARE(!history.isEmpty(), asks);
        if (asks) {
            QCOMPARE(history.first().field("uid"), Patient);
            QVERIFY(!history.first().field("after").isEmpty()); // the new messages, not a page of history
        }
    }

    // End to end: the reference server's channel over the real socket. A patient's
    // message stored by another process shows in the open dialog with the clock
    // standing still, so no poll can have brought it.
    void storedMessageShowsWithoutAPoll()
    {
        startDemo();
        QtLiveSocket realSocket;
        // Takes the place of the fake socket until the end of the test. Being declared after
        // realSocket, the handle is destroyed before it.
        const ServiceSlot<LiveSocket>::Installed real = LiveSocket::slot.install(&realSocket);
        auto* win = new DialogServiceWin(Patient);
        GlobalConstant::mySecondWin->openWin(win);
        m_app->clock().advance(SecondLayerWin::OPEN_MS + 3 * DialogFooter::SWITCH_MS + 2 * ManualScheduler::FRAME_MS);
        QVERIFY(AppFixture::settled());
        LiveChannel::open(noDelay());
        // The message is stored only after the channel reports that it is listening. One stored
        // before the first hello would already be included in its number, and a first hello tells
        // nothing.
        QVERIFY(AppFixture::waitFor([] { return LiveChannel::current() && LiveChannel::current()->isListening(); }));

        const QString text = QStringLiteral("医生，我刚量了血压");
        QVERIFY(m_server->runCommand({"simulate", "message", "--patient", Patient, "--text", text}));
        const auto shown = [&] {
            const QList<DialogItem*> rows = win->rows();
            return std::count_if(rows.begin(), rows.end(), [&](DialogItem* row) { return row->myContent() == text; });
        };
        QVERIFY(AppFixture::waitFor([&] { return shown() > 0; }, 5000));
        QVERIFY(AppFixture::settled());
        // The dialog asks for new messages because of an event, and the settling may bring further
        // replies. The row must be there once and not be added again by them.
        QCOMPARE(shown(), 1);
        // Closed here and not left to cleanup(), which runs after realSocket has gone out of
        // scope.
        LiveChannel::close();
    }

    void remindersAskAtOnce_data()
    {
        QTest::addColumn<QStringList>("frames");
        QTest::addColumn<int>("asked");
        QTest::newRow("booking") << QStringList{R"({"kind":"booking","seq":1})"} << 1;
        QTest::newRow("warning") << QStringList{R"({"kind":"warning","seq":1})"} << 1;
        QTest::newRow("counts") << QStringList{R"({"kind":"counts","seq":1})"} << 1;
        QTest::newRow("resync") << QStringList{R"({"kind":"booking","seq":9})"} << 1;
        QTest::newRow("message") << QStringList{R"({"kind":"message","uid":"1","seq":1})"} << 0;
        QTest::newRow("question") << QStringList{R"({"kind":"question","tabid":"1","seq":1})"} << 0;
        // The first event starts a request at once. The two that come while it is out are merged
        // into one more request after it, so three events cost two requests, and the second still
        // reflects what the later events announced.
        QTest::newRow("three while one is out")
            << QStringList{R"({"kind":"booking","seq":1})", R"({"kind":"warning","seq":2})",
                           R"({"kind":"counts","seq":3})"}
            << 2;
    }
    void remindersAskAtOnce()
    {
        QFETCH(QStringList, frames);
        QFETCH(int, asked);
        startDemo();
        auto* affairs = new RemindAffairs(600, m_app->stage());
        QVERIFY(AppFixture::settled());
        const QPointer<FakeLiveConnection> connection = openChannelAtZero();
        m_server->clearJournal();
        for (const QString& frame : frames)
            connection->send(frame);
        QVERIFY(AppFixture::settled());
        QCOMPARE(m_server->requestsTo(NotificationScript).size(), asked);
        // The poll keeps its 20 s, counted from the last request.
        m_server->clearJournal();
        // Rows where the events caused no request expect the same single one here. An event must
        // neither stop the polling nor leave a second timer running beside it.
        m_app->clock().advance(RemindAffairs::POLL_MS);
        QVERIFY(AppFixture::settled());
        QCOMPARE(m_server->requestsTo(NotificationScript).size(), 1);
        affairs->removeFromParent();
    }

    void questionsOfTheOpenTabReload_data()
    {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<bool>("reloads");
        QTest::newRow("its tab") << R"({"kind":"question","tabid":"1","seq":1})" << true;
        QTest::newRow("another tab") << R"({"kind":"question","tabid":"2","seq":1})" << false;
        // The frame names tab 2 while tab 1 is open, but 5 after 0 is a gap. The open tab reloads
        // because of the resync, whatever tab the frame spoke of.
        QTest::newRow("resync") << R"({"kind":"question","tabid":"2","seq":5})" << true;
    }
    void questionsOfTheOpenTabReload()
    {
        QFETCH(QString, frame);
        QFETCH(bool, reloads);
        startFixture();
        ScriptedHttpServer server;
        // The addresses are pointed at the scripted server before the tab is made, since the tab
        // asks for its first page on its own. The script's path is then taken from the configured
        // address.
        GlobalConstant::configure(server.baseUrl(), server.baseUrl(), server.baseUrl());
        const QString script = QUrl(GlobalConstant::nDoctorQuestionListURL).path();
        server.json(script, questionPage({12, 11}));
        auto* tab = new EditTabWin(1);
        m_app->stage()->addChild(tab); // the second layer's place: it goes with the stage
        QVERIFY(AppFixture::settled());
        QCOMPARE(listedQuestions(tab), (QList<qint64>{12, 11}));
        const QPointer<FakeLiveConnection> connection = openChannelAtZero();
        ScriptedHttpServer::Answer held;
        held.body = questionPage({13, 12, 11});
        // A negative delay holds the answer back until releaseHeld(). That opens a stretch in
        // which the request is out but not answered, where the old rows can be checked.
        held.delayMs = -1;
        server.script(script, held);
        const qsizetype asked = server.received().size();

        connection->send(frame);
        // When a reload is expected this returns as soon as the request is in, with five seconds
        // as the limit. When none is, the full 300 ms pass so that a wrong request would have time
        // to show up.
        AppFixture::waitFor([&] { return server.received().size() > asked; }, reloads ? 5000 : 300);
        // The rows stay until the new first page is there.
        QCOMPARE(listedQuestions(tab), (QList<qint64>{12, 11}));
        QCOMPARE(server.received().size(), asked + (reloads ? 1 : 0));
        server.releaseHeld();
        QVERIFY(AppFixture::settled());
        if (reloads) {
            QCOMPARE(QUrlQuery(QString::fromUtf8(server.received().last().body)).queryItemValue("page"), "1");
            QCOMPARE(listedQuestions(tab), (QList<qint64>{13, 12, 11}));
        } else {
            QCOMPARE(listedQuestions(tab), (QList<qint64>{12, 11}));
        }
        tab->removeFromParent();
    }

private:
    void startFixture()
    {
        m_app = std::make_unique<AppFixture>();
        m_log = std::make_unique<HubLog>();
    }

    // A fixture with the channel open, reconnecting without delay.
    FakeLiveSocket& startChannel()
    {
        startFixture();
        LiveChannel::open(noDelay());
        return m_app->live();
    }

    // The reference server with the demo doctor signed in, and the main frame with its layers.
    void startDemo()
    {
        // The fakes are installed before the app and its windows exist, so that nothing built
        // below can pick up a real microphone or keyboard first.
        m_devices = std::make_unique<FakeVoiceDevices>();
        m_devicesInstalled = VoiceDevices::slot.install(m_devices.get());
        m_keyboard = std::make_unique<FakeSoftKeyboard>();
        m_keyboardInstalled = SoftKeyboard::slot.install(m_keyboard.get());
        startFixture();
        QString error;
        m_server = startDemoSession(&error);
        QVERIFY2(m_server, qPrintable(error));
        auto* form = new MainForm();
        form->initMainForm();
        // The frame waits outside the screen until a sign-in slides it in. No login screen runs
        // here, so it is put in place by hand.
        form->setX(0);
        new TopmostMc();
        AppFixture::settled();
    }

    // Opens the channel to the fake socket; the server's hello says 0.
    FakeLiveConnection* openChannelAtZero()
    {
        // With 0 as the baseline, a frame numbered 1 is next in order and a higher one is a gap.
        // The tests above choose their numbers by this.
        LiveChannel::open(noDelay());
        FakeLiveConnection* connection = m_app->live().latest();
        connection->accept();
        connection->send(Hello.arg(0));
        return connection;
    }

    std::unique_ptr<DataServerProcess> m_server;
    std::unique_ptr<AppFixture> m_app;
    std::unique_ptr<HubLog> m_log;
    std::unique_ptr<FakeVoiceDevices> m_devices;
    ServiceSlot<VoiceDevices>::Installed m_devicesInstalled;
    std::unique_ptr<FakeSoftKeyboard> m_keyboard;
    ServiceSlot<SoftKeyboard>::Installed m_keyboardInstalled;
};

// The include after this line is needed because the Q_OBJECT class is defined in a .cpp file: its
// generated meta-object code has to be compiled together with it.
QTEST_MAIN(TestLive)
#include "tst_live.moc"
