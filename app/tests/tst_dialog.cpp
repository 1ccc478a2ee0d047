// The patient dialog against the reference server: pages of history, the poll
// and its cursor, the input, bubbles, voice and pictures, closing, and the
// dialog's requests through the fault table.
#include "AppFixture.h"
#include "DataServerProcess.h"
#include "DemoSession.h"
#include "FakeSoftKeyboard.h"
#include "FakeVoiceDevices.h"
#include "FaultCheck.h"
#include "KeyScript.h"
#include "NodeProbes.h"
#include "OffscreenScreens.h"
#include "ScriptedHttpServer.h"
#include "TemporaryLocalStore.h"
#include "TimedStreamPlayer.h"
#include "TimedWavPlayer.h"
#include "WavFileMicrophone.h"

#include "display/Frames.h"
#include "display/KeyboardNavigator.h"
#include "display/Label.h"
#include "display/Picture.h"
#include "display/Rect.h"
#include "display/TextEntry.h"
#include "display/TouchArea.h"
#include "main/BackKeyRules.h"
#include "main/MainForm.h"
#include "main/item/PictureShowWin.h"
#include "static/CommonInfoBall.h"
#include "static/EasingAction.h"
#include "static/GlobalConstant.h"
#include "static/input/EntryLimit.h"
#include "static/input/WheelScroll.h"
#include "static/media/OnePlayback.h"
#include "static/media/VoiceRecorder.h"
#include "static/net/DialogEndpoints.h"
#include "static/net/PictureUpload.h"
#include "static/theme/Theme.h"
#include "static/widgets/ListContent.h"
#include "store/AccountData.h"
#include "win/ContentWin.h"
#include "win/FooterWin.h"
#include "win/HeaderWin.h"
#include "win/content/BookingInfoCell.h"
#include "win/content/Pages.h"
#include "win/content/PersonalConsultingCell.h"
#include "win/content/PersonalConsultingList.h"
#include "win/content/ReplyWin.h"
#include "win/secondWin/DialogServiceWin.h"
#include "win/secondWin/EditBookingWin.h"
#include "win/secondWin/SecondLayerWin.h"
#include "win/secondWin/dialog/DialogCursor.h"
#include "win/secondWin/dialog/DialogFooter.h"
#include "win/secondWin/dialog/DialogItemA.h"
#include "win/secondWin/dialog/DialogItemB.h"
#include "win/secondWin/dialog/OutboxStore.h"
#include "win/thirdWin/RecordingIndicator.h"
#include "win/thirdWin/ThirdLayerWin.h"
#include "win/topmostWin/TopmostMc.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickItem>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

using Fault = FaultTable::Fault;

// The bare script names compare directly with the journal's script(); the fault tests put
// "/quorina/" in front of them for the scripted server.
const QString HistoryScript = QStringLiteral("message_history.php");
const QString TextScript = QStringLiteral("add_message_text.php");
const QString VoiceScript = QStringLiteral("add_message_voice.php");
const QString PictureScript = QStringLiteral("add_message_picture.php");
// Demo patients: the first has the 48-message dialog, the second a booking and no messages.
const QString LongDialog = QStringLiteral("1");
const QString NoMessages = QStringLiteral("2");
// Expected before and after fields are written in this form, the same one the history requests
// carry. Its parts have fixed widths, so comparing two such texts compares the times.
const QString TimeFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");
// The manual clock's start: the phone's wall clock in every test.
const QDateTime PhoneStart(QDate(2026, 12, 23), QTime(9, 30));

enum class Release { OnButton, OverHeader, Never };
// How a hold by key on the record button ends, but for its own release.
enum class KeyHoldEnd { Released, BackKey, WindowLosesKeys };

QByteArray json(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// One entry of a history answer. The id goes out as a string while from and type are numbers, and
// the name follows the side the message comes from.
QJsonObject message(int id, bool fromDoctor, int type, const QString& content, const QString& datetime)
{
    return {{"id", QString::number(id)},
            {"from", fromDoctor ? 1 : 0},
            {"name", fromDoctor ? "王医生" : "李女士"},
            {"photo", ""},
            {"type", type},
            {"content", content},
            {"datetime", datetime}};
}

// Wraps messages as a successful history answer. Callers list the newest first, as faults() does
// with id 2 at 08:10 before id 1 at 08:00.
QByteArray page(const QList<QJsonObject>& newestFirst)
{
    QJsonArray list;
    for (const QJsonObject& m : newestFirst)
        list.append(m);
    return json({{"result", 1}, {"msg", ""}, {"resultlist", list}});
}

// Picks one script's requests out of the journal, in journal order. Everything since the last
// clearJournal() counts, so tests clear it just before the action they measure.
QList<DataServerProcess::Request> requestsFor(DataServerProcess& server, const QString& script)
{
    QList<DataServerProcess::Request> out;
    for (const DataServerProcess::Request& r : server.journal())
        if (r.script() == script)
            out.append(r);
    return out;
}

QString toastText()
{
    return FaultCheck::toastText();
}

// message_history.php and add_message_text.php over a store of messages, as
// another server might do them: `after` is taken inclusively, the oldest rows
// first, and a full page is cut where it ends, inside a second or not (the
// reference server stretches it to the rest of its last second).
class PagesCutInsideASecond {
public:
    PagesCutInsideASecond(ScriptedHttpServer& http, const QString& base, const QDateTime& now) : m_now(now)
    {
        http.respond(base + HistoryScript, [this](const ScriptedHttpServer::Request& r) { return history(r); });
        http.respond(base + TextScript, [this](const ScriptedHttpServer::Request& r) {
            return answer(json({{"result", 1}, {"msg", ""}, {"id", QString::number(store(true, field(r, "text")))}}));
        });
    }
    // Stored at the server's clock; returns the new id.
    int store(bool fromDoctor, const QString& text, const QDateTime& at = {})
    {
        const int id = int(m_messages.size()) + 1;
        m_messages.append(message(id, fromDoctor, 1, text, (at.isValid() ? at : m_now).toString(TimeFormat)));
        return id;
    }
    [[nodiscard]] qsizetype size() const { return m_messages.size(); }

private:
    static QString field(const ScriptedHttpServer::Request& r, const QString& name)
    {
        return QUrlQuery(QString::fromUtf8(r.body)).queryItemValue(name, QUrl::FullyDecoded);
    }
    static ScriptedHttpServer::Answer answer(const QByteArray& body)
    {
        ScriptedHttpServer::Answer a;
        a.body = body;
        return a;
    }
    // Stored in time order, so the store's order is the listing's.
    ScriptedHttpServer::Answer history(const ScriptedHttpServer::Request& r) const
    {
        const bool older = !field(r, "before").isEmpty();
        const QString at = field(r, older ? "before" : "after");
        QList<QJsonObject> matching;
        for (const QJsonObject& m : m_messages)
            if (older ? m.value("datetime").toString() < at : m.value("datetime").toString() >= at)
                matching.append(m);
        if (older)
            std::reverse(matching.begin(), matching.end());
        const int amount = field(r, "amount").toInt();
        QList<QJsonObject> rows = matching.mid((field(r, "page").toInt() - 1) * amount, amount);
        if (!older)
            std::reverse(rows.begin(), rows.end());
        return answer(page(rows));
    }

    QDateTime m_now;
    QList<QJsonObject> m_messages;
};

} // namespace

// What rises from the dialog's bottom over the column.
enum class Cover { Tools, GrownInput, Keyboard };

Q_DECLARE_METATYPE(Release)
Q_DECLARE_METATYPE(KeyHoldEnd)
Q_DECLARE_METATYPE(Cover)
Q_DECLARE_METATYPE(DialogFooter::Mode)

class TestDialog : public QObject {
    Q_OBJECT
public:
    // QTEST_MAIN calls this before it creates the application object, early enough to set up the
    // screens. The two ratios are those layoutOnScreens() asks for.
    static void initMain() { OffscreenScreens::install({1, 3}); }

private slots:
    void init()
    {
        m_devices = std::make_unique<FakeVoiceDevices>();
        m_devicesInstalled = VoiceDevices::slot.install(m_devices.get());
        m_keyboard = std::make_unique<FakeSoftKeyboard>();
        m_keyboardInstalled = SoftKeyboard::slot.install(m_keyboard.get());
    }

    void cleanup()
    {
        AppFixture::settled(3000);
        if (m_app && GetNetData::liveCount() != 0)
            m_app->clock().advance(GetNetData::TIMEOUT_MS);
        if (GlobalConstant::myMainForm)
            GlobalConstant::myMainForm->removeFromParent();
        PersonalConsultingCell::dialogFactory = {};
        EditBookingWin::makePatientDialog = {};
        BookingInfoCell::makeSlotEditor = {};
        MainForm::footerFactory = {};
        HeaderWin::addBnAction = {};
        for (int id = 0; id < ContentWin::PAGE_COUNT; ++id)
            ContentWin::registerPage(id, {});
        AppFixture::flushDeletes();
        m_app.reset();
        m_server.reset();
        m_scripted.reset();
        m_keyboardInstalled.uninstall();
        m_keyboard.reset();
        m_devicesInstalled.uninstall();
        m_devices.reset();
    }

    // The cursor stands at the newest message's own second and never moves back.
    void cursorFollowsTimes_data()
    {
        QTest::addColumn<QStringList>("times");
        QTest::addColumn<QString>("cursor"); // empty: still unknown
        QTest::newRow("last second of a day") << QStringList{"2026-12-31 23:59:59"} << "2026-12-31 23:59:59";
        QTest::newRow("oldest to newest")
            << QStringList{"2026-03-05 10:00:00", "2026-03-05 10:00:07"} << "2026-03-05 10:00:07";
        QTest::newRow("an older time does not move it back")
            << QStringList{"2026-03-05 10:00:07", "2026-03-05 09:00:00"} << "2026-03-05 10:00:07";
        QTest::newRow("not a calendar time") << QStringList{"2026-13-40 25:00:00"} << QString();
        QTest::newRow("two parts only") << QStringList{"2026-12-31 23:59"} << QString();
        QTest::newRow("empty") << QStringList{""} << QString();
    }
    void cursorFollowsTimes()
    {
        QFETCH(QStringList, times);
        QFETCH(QString, cursor);
        DialogCursor c;
        for (const QString& t : times)
            c.follow(t);
        QCOMPARE(c.isKnown(), !cursor.isEmpty());
        QCOMPARE(c.text(), cursor.isEmpty() ? QStringLiteral("1970-01-01 00:00:00") : cursor);
    }

    // Full pages are followed by the next page from the same `after`; the first
    // page that is not full ends the run, and the next starts from the newest second.
    void cursorPages_data()
    {
        QTest::addColumn<QList<int>>("pages");       // rows per reply; -1: the request failed
        QTest::addColumn<QStringList>("asked");      // "after|page" of each request
        QTest::addColumn<QList<bool>>("followedBy"); // whether the next page was asked at once
        const QString t0 = "2026-12-23 09:00:00";
        QTest::newRow("a short page ends the run")
            << QList<int>{3, 0} << QStringList{t0 + "|1", "2026-12-23 09:00:03|1"} << QList<bool>{false, false};
        QTest::newRow("full pages keep their after")
            << QList<int>{20, 20, 5, 1} << QStringList{t0 + "|1", t0 + "|2", t0 + "|3", "2026-12-23 09:00:45|1"}
            << QList<bool>{true, true, false, false};
        QTest::newRow("a longer page counts as full")
            << QList<int>{25, 0} << QStringList{t0 + "|1", t0 + "|2"} << QList<bool>{true, false};
        QTest::newRow("a failure starts again from the newest")
            << QList<int>{20, -1, 2} << QStringList{t0 + "|1", t0 + "|2", "2026-12-23 09:00:20|1"}
            << QList<bool>{true, false, false};
    }
    void cursorPages()
    {
        QFETCH(QList<int>, pages);
        QFETCH(QStringList, asked);
        QFETCH(QList<bool>, followedBy);
        DialogCursor c;
        c.follow("2026-12-23 09:00:00");
        int second = 0;
        for (int i = 0; i < pages.size(); ++i) {
            const DialogCursor::Ask ask = c.ask();
            QCOMPARE(ask.after.toString(DialogCursor::FORMAT) + "|" + QString::number(ask.page), asked[i]);
            if (pages[i] < 0) {
                c.pageFailed();
                continue;
            }
            // Each row one second after the one before, all new.
            QStringList ids;
            for (int row = 0; row < pages[i]; ++row) {
                ++second;
                c.follow(QDateTime(QDate(2026, 12, 23), QTime(9, 0, 0), Qt::UTC)
                             .addSecs(second)
                             .toString(DialogCursor::FORMAT));
                ids.prepend(QString::number(second));
            }
            QCOMPARE(c.pageArrived(ids.size(), ids, DialogServiceWin::pageAmount), followedBy[i]);
        }
    }

    // A server that answers every page with the same full page ends the run instead of asking forever.
    void cursorStopsOnARepeatedPage()
    {
        DialogCursor c;
        QStringList ids;
        for (int i = 20; i > 0; --i)
            ids.append(QString::number(i));
        QVERIFY(c.pageArrived(ids.size(), ids, DialogServiceWin::pageAmount));
        QCOMPARE(c.ask().page, 2);
        QVERIFY(!c.pageArrived(ids.size(), ids, DialogServiceWin::pageAmount));
        QCOMPARE(c.ask().page, 1);
    }

    // Pages of 20, oldest at the top, until an empty page; then no more is asked.
    void historyPages_data()
    {
        QTest::addColumn<QString>("uid");
        QTest::addColumn<int>("seeded");       // texts added to the patient first
        QTest::addColumn<QList<int>>("shown"); // bubbles after the opening and each pull
        QTest::newRow("no messages") << NoMessages << 0 << QList<int>{0};
        QTest::newRow("exactly 20") << NoMessages << 20 << QList<int>{20, 20};
        QTest::newRow("48 of all kinds") << LongDialog << 0 << QList<int>{20, 40, 48, 48};
    }
    void historyPages()
    {
        QFETCH(QString, uid);
        QFETCH(int, seeded);
        QFETCH(QList<int>, shown);
        startDemo();
        for (int i = 0; i < seeded; ++i)
            QVERIFY(!AppFixture::askRaw<AcceptedReply>([&](Lifetime life, ReplyOk<AcceptedReply> ok,
                                                           GetNetData::Fail fail) {
                         DialogEndpoints::addMessageText(uid, QStringLiteral("第%1条").arg(i + 1), life, ok, fail);
                     }).isEmpty());
        m_server->clearJournal();
        DialogServiceWin* win = openDialog(uid);

        for (int step = 0; step < shown.size(); ++step) {
            if (step > 0)
                pullDown(win);
            QCOMPARE(win->rows().size(), shown[step]);
        }
        QVERIFY(win->isEnd());
        const QList<DataServerProcess::Request> asked = requestsFor(*m_server, HistoryScript);
        QCOMPARE(asked.size(), shown.size());
        for (int i = 0; i < asked.size(); ++i) {
            const DataServerProcess::Request& r = asked[i];
            QCOMPARE(r.fieldNames(), QStringList({"uid", "did", "before", "page", "direction", "amount"}));
            QCOMPARE(r.field("uid"), uid);
            QCOMPARE(r.field("before"), PhoneStart.toString(TimeFormat));
            QCOMPARE(r.field("page"), QString::number(i + 1));
            QCOMPARE(r.field("direction"), QStringLiteral("1"));
            QCOMPARE(r.field("amount"), QStringLiteral("20"));
            QVERIFY(r.queryKeys().contains("rand"));
        }
        // Oldest at the top, each once, stacked without gaps.
        const QList<DialogItem*> rows = win->rows();
        QSet<QString> ids;
        double y = 0;
        for (int i = 0; i < rows.size(); ++i) {
            QVERIFY(!ids.contains(rows[i]->myItemID()));
            ids.insert(rows[i]->myItemID());
            QCOMPARE(rows[i]->y(), y);
            y += rows[i]->height();
            if (i > 0)
                QVERIFY(rows[i - 1]->myDateTime() <= rows[i]->myDateTime());
        }
        // Once the end is reached a pull sends nothing.
        if (!rows.isEmpty()) {
            pullDown(win);
            QCOMPARE(requestsFor(*m_server, HistoryScript).size(), shown.size());
        }
    }

    // The first page shows its newest message at the bottom; a later page keeps the old top in view.
    void pagesScroll()
    {
        startDemo();
        DialogServiceWin* win = openDialog(LongDialog);
        // Container and mask are compared in the same parent coordinates, so a row's place on view
        // is the container's y plus its own.
        const double maskBottom = win->mContentMask->y() + win->mContentMask->rectHeight();
        DialogItem* newest = win->rows().last();
        QCOMPARE(win->mContainer->y() + newest->y() + newest->height(), maskBottom);
        DialogItem* oldTop = win->rows().first();
        pullDown(win);
        // The older page goes in above, which pushes the former top row down by the height of the
        // new rows. The container has to move up by the same amount, or the reader would lose the
        // place.
        QCOMPARE(win->mContainer->y() + oldTop->y(), win->mContentMask->y());
    }

    // The wheel scrolls the chat a notch at a time (it opens at the newest message, at its end);
    // past the newest it bounces back and asks for nothing, and over the footer it scrolls nothing.
    void wheelScrollsTheChat()
    {
        startDemo();
        DialogServiceWin* win = openDialog(LongDialog);
        const double newest = win->mContainer->y();
        const QPointF overChat = win->mContentMask->mapToScreen(QPointF(360, 200));
        auto wheel = [&](QPointF at, int notchesUp) {
            m_app->wheel(at, QPoint(0, 120 * notchesUp));
            m_app->clock().advance(WheelScroll::QUIET_MS + EasingAction::BOUNCE_MS + 2 * ManualScheduler::FRAME_MS);
        };
        wheel(overChat, 3);
        QCOMPARE(win->mContainer->y(), newest + 3 * WheelScroll::NOTCH);
        wheel(overChat, -1);
        QCOMPARE(win->mContainer->y(), newest + 2 * WheelScroll::NOTCH);
        QVERIFY(AppFixture::settled());
        m_server->clearJournal();
        wheel(overChat, -4);
        // The end of the range is whole units; the chat opens with its newest message at the mask's bottom.
        const double end = win->mContainer->y();
        QVERIFY2(qAbs(end - newest) < 1, qPrintable(QString::number(end)));
        QVERIFY(AppFixture::settled());
        QCOMPARE(requestsFor(*m_server, HistoryScript).size(), 0);
        wheel(win->mDialogFooter->mapToScreen(QPointF(360, 40)), 3);
        QCOMPARE(win->mContainer->y(), end);
    }

    // The poll asks after the newest message shown, every 30 s, and shows what came, of every kind.
    void pollShowsNewMessages_data()
    {
        QTest::addColumn<QStringList>("kind");
        QTest::addColumn<int>("type");
        QTest::newRow("text") << QStringList{"--text", "血压又高了"} << int(DialogItem::TEXT);
        QTest::newRow("picture") << QStringList{"--picture"} << int(DialogItem::PICTURE);
        QTest::newRow("voice") << QStringList{"--voice"} << int(DialogItem::VOICE);
    }
    void pollShowsNewMessages()
    {
        QFETCH(QStringList, kind);
        QFETCH(int, type);
        startDemo();
        DialogServiceWin* win = openDialog(LongDialog);
        const QString newest = win->rows().last()->myDateTime();
        QVERIFY(m_server->runCommand(QStringList{"simulate", "message", "--patient", LongDialog} + kind));
        m_server->clearJournal();
        m_app->clock().advance(DialogServiceWin::AUTO_LOAD_MS - 1000);
        QVERIFY(AppFixture::settled());
        QCOMPARE(requestsFor(*m_server, HistoryScript).size(), 0);
        m_app->clock().advance(1000);
        QVERIFY(AppFixture::waitFor([&] { return win->rows().size() == 21; }));
        QCOMPARE(win->rows().last()->myType(), type);
        QVERIFY(win->rows().last()->hasBubble());
        if (type == DialogItem::TEXT)
            QCOMPARE(win->rows().last()->myContent(), kind.last());
        const DataServerProcess::Request poll = m_server->lastRequest(HistoryScript);
        QCOMPARE(poll.fieldNames(), QStringList({"uid", "did", "after", "direction", "page", "amount"}));
        // From the newest message's own second: what else was stored in it is not skipped.
        QCOMPARE(poll.field("after"), newest);
        QVERIFY(qobject_cast<DialogItemB*>(win->rows().last()));
        // The column scrolls so that the new bubble sits at the bottom of the visible area.
        DialogItem* last = win->rows().last();
        QCOMPARE(win->mContainer->y() + last->y() + last->height(),
                 win->mContentMask->y() + win->mContentMask->rectHeight());
        // Nothing is shown twice by the next turns.
        m_app->clock().advance(DialogServiceWin::AUTO_LOAD_MS);
        QVERIFY(AppFixture::settled());
        QCOMPARE(win->rows().size(), 21);
    }

    // Whatever the timing, every message shows once and in order: 25 patient
    // messages in one second in two bursts around a poll and the doctor's own
    // send, or one stored in the same second right after the doctor's own; with
    // the phone's clock right or an hour off; on the reference server and on one
    // that cuts full pages inside a second.
    void noMessageMissedOrRepeated_data()
    {
        QTest::addColumn<bool>("reference");
        QTest::addColumn<int>("phoneAheadSeconds");
        QTest::addColumn<int>("beforePoll"); // patient messages stored before the poll
        QTest::addColumn<int>("afterSend");  // and after the doctor's send
        for (bool reference : {true, false})
            for (const auto& [ahead, clock] : {std::pair{60, "phone a minute ahead"},
                                               {3600, "phone an hour ahead"},
                                               {-3600, "phone an hour behind"}})
                for (const auto& [beforePoll, afterSend] : {std::pair{12, 13}, {0, 1}})
                    QTest::addRow("%s, %s, %d+%d", reference ? "reference server" : "pages cut inside a second", clock,
                                  beforePoll, afterSend)
                        << reference << ahead << beforePoll << afterSend;
    }
    void noMessageMissedOrRepeated()
    {
        QFETCH(bool, reference);
        QFETCH(int, phoneAheadSeconds);
        QFETCH(int, beforePoll);
        QFETCH(int, afterSend);
        const QDateTime serverNow = PhoneStart.addSecs(-phoneAheadSeconds);
        std::unique_ptr<PagesCutInsideASecond> model;
        if (reference) {
            startDemo(QSize(720, 1280), serverNow);
        } else {
            m_app = std::make_unique<AppFixture>();
            m_scripted = std::make_unique<ScriptedHttpServer>();
            GlobalConstant::configure(m_scripted->baseUrl(), m_scripted->baseUrl(), m_scripted->baseUrl());
            GlobalConstant::myDoctorID = QStringLiteral("42");
            model = std::make_unique<PagesCutInsideASecond>(*m_scripted, QStringLiteral("/quorina/"), serverNow);
            // 30 earlier messages within the last hour: a phone an hour behind opens on none of them.
            for (int i = 0; i < 30; ++i)
                model->store(i % 2 == 0, QStringLiteral("早先%1").arg(i), serverNow.addSecs(-1800 + i * 60));
            buildFrame();
        }
        int written = 0;
        const auto patientWrites = [&](int count) {
            for (int i = 0; i < count; ++i) {
                const QString text = QStringLiteral("同一秒%1").arg(++written);
                if (model)
                    model->store(false, text);
                else
                    QVERIFY(m_server->runCommand({"simulate", "message", "--patient", LongDialog, "--text", text,
                                                  "--now", serverNow.toString(TimeFormat)}));
            }
        };
        DialogServiceWin* win = openDialog(LongDialog);
        patientWrites(beforePoll);
        m_app->clock().advance(DialogServiceWin::AUTO_LOAD_MS);
        QVERIFY(AppFixture::settled());
        const QString own = QStringLiteral("今天按时服药了吗");
        typeAndSend(win, own);
        QVERIFY(AppFixture::waitFor([&] { return countText(win, own) == 1; }));
        patientWrites(afterSend);
        for (int turn = 0; turn < 2; ++turn) {
            m_app->clock().advance(DialogServiceWin::AUTO_LOAD_MS);
            QVERIFY(AppFixture::settled());
        }
        for (int pull = 0; pull < 10 && !win->isEnd(); ++pull)
            pullDown(win);
        QVERIFY(win->isEnd());

        // Everything the server holds, each once, oldest at the top.
        const QList<DialogItem*> rows = win->rows();
        const qsizetype stored = model ? model->size() : 48 + written + 1;
        QCOMPARE(rows.size(), stored);
        for (int i = 1; i < rows.size(); ++i) {
            const auto key = [](DialogItem* row) { return std::pair(row->myDateTime(), row->myItemID().toInt()); };
            QVERIFY2(key(rows[i - 1]) < key(rows[i]), qPrintable(rows[i]->myItemID()));
        }
        QCOMPARE(countText(win, own), 1);
        for (int i = 1; i <= written; ++i)
            QCOMPARE(countText(win, QStringLiteral("同一秒%1").arg(i)), 1);
        if (!model)
            for (const DataServerProcess::Request& r : requestsFor(*m_server, HistoryScript))
                if (r.hasField("after"))
                    QCOMPARE(r.fieldNames(), QStringList({"uid", "did", "after", "direction", "page", "amount"}));
    }

    // A dialog without messages polls from the start of time and shows the first message that comes.
    void emptyDialogWaitsForTheFirstMessage()
    {
        startDemo();
        DialogServiceWin* win = openDialog(NoMessages);
        // The first page came back empty, which ends the history at once. That end concerns older
        // messages only, and the poll has to go on regardless.
        QVERIFY(win->isEnd());
        QVERIFY(m_server->runCommand({"simulate", "message", "--patient", NoMessages, "--text", "医生您好"}));
        m_server->clearJournal();
        m_app->clock().advance(DialogServiceWin::AUTO_LOAD_MS);
        QVERIFY(AppFixture::waitFor([&] { return win->rows().size() == 1; }));
        const QList<DataServerProcess::Request> asked = requestsFor(*m_server, HistoryScript);
        // One interval gives one request, and that single answer brings the bubble.
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].field("after"), QStringLiteral("1970-01-01 00:00:00"));
        QCOMPARE(win->rows().first()->myContent(), QStringLiteral("医生您好"));
    }

    // Whatever the phone's clock says, the doctor's own text shows once.
    void phoneClockDoesNotMatter_data()
    {
        QTest::addColumn<int>("phoneAheadSeconds");
        QTest::newRow("phone an hour ahead") << 3600;
        QTest::newRow("phone an hour behind") << -3600;
    }
    void phoneClockDoesNotMatter()
    {
        QFETCH(int, phoneAheadSeconds);
        // The phone's clock is the same in both rows and the server's is shifted against it: an
        // hour ahead means a server at 08:30, an hour behind one at 10:30.
        startDemo(QSize(720, 1280), PhoneStart.addSecs(-phoneAheadSeconds));
        DialogServiceWin* win = openDialog(LongDialog);
        const QString text = QStringLiteral("按时服药");
        typeAndSend(win, text);
        QVERIFY(AppFixture::waitFor([&] { return countText(win, text) == 1; }));
        // One more poll after the bubble has appeared. A cursor taken from the phone's clock would
        // be an hour off the server's time, so this turn could fetch the text again or pass over
        // new messages.
        m_app->clock().advance(DialogServiceWin::AUTO_LOAD_MS);
        QVERIFY(AppFixture::settled());
        QCOMPARE(countText(win, text), 1);
        QVERIFY(qobject_cast<DialogItemA*>(win->rows().last()));
    }

    // A message sent in the last second of a day: the next poll still asks from that second.
    void cursorCrossesMidnight()
    {
        startDemo(QSize(720, 1280), QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)));
        DialogServiceWin* win = openDialog(LongDialog);
        typeAndSend(win, QStringLiteral("新年快乐"));
        QVERIFY(AppFixture::waitFor([&] { return countText(win, "新年快乐") == 1; }));
        QCOMPARE(win->dtNew().text(), QStringLiteral("2026-12-31 23:59:59"));
        m_server->clearJournal();
        m_app->clock().advance(DialogServiceWin::AUTO_LOAD_MS);
        QVERIFY(AppFixture::settled());
        QCOMPARE(m_server->lastRequest(HistoryScript).field("after"), QStringLiteral("2026-12-31 23:59:59"));
        QCOMPARE(countText(win, "新年快乐"), 1);
    }

    // One request per direction is out at a time; a send during a poll asks once more after it.
    void oneRequestPerDirection()
    {
        startDemo();
        // Opened by hand instead of through openDialog(), which would wait for the first page. The
        // window asks for that page by itself, so the two calls below meet a request that may
        // still be out.
        auto* win = new DialogServiceWin(LongDialog);
        GlobalConstant::mySecondWin->openWin(win);
        win->getDialogHistory();
        win->getDialogHistory();
        QVERIFY(AppFixture::settled());
        QCOMPARE(requestsFor(*m_server, HistoryScript).size(), 1);
        m_server->clearJournal();
        // The first call sends. The second and third find it out and leave one shared reminder, so
        // two requests go in all, not three.
        win->getDialogNew();
        win->getDialogNew();
        win->getDialogNew();
        QVERIFY(AppFixture::settled());
        QCOMPARE(requestsFor(*m_server, HistoryScript).size(), 2);
        // The first page was loaded once and neither poll added a bubble twice.
        QCOMPARE(win->rows().size(), 20);
    }

    // What each kind of message draws.
    void bubbles_data()
    {
        QTest::addColumn<bool>("doctor");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("bubble");
        // Two negative values steer the check in bubbles(): -1 asks for the caption anywhere below
        // the text, and -2 matches neither branch, so the caption's height is left unchecked.
        QTest::addColumn<double>("captionY"); // negative: right under the text
        const QString picture = "http://127.0.0.1:9/p.jpg", voice = "http://127.0.0.1:9/v.mp3";
        QTest::newRow("text") << true << 1 << "早上血压 128/82" << true << -1.0;
        // An empty text still gets its bubble, unlike a picture or a voice without an address.
        QTest::newRow("empty text") << false << 1 << "" << true << -1.0;
        QTest::newRow("picture") << true << 2 << picture << true << DialogItem::PICTURE_CAPTION_Y;
        QTest::newRow("picture without address") << false << 2 << "" << false << -2.0;
        // 10 under the voice icon (52 high at 24).
        QTest::newRow("voice") << false << 3 << voice << true << 86.0;
        // Without an address there is no bubble and nothing to tap, but the voice icon is still
        // made and the caption keeps its place under it.
        QTest::newRow("voice without address") << true << 3 << "" << false << 86.0;
        // A type outside the three known ones has to give a row with a caption and no bubble, not
        // a failure.
        QTest::newRow("type 4") << false << 4 << "什么" << false << -2.0;
    }
    void bubbles()
    {
        QFETCH(bool, doctor);
        QFETCH(int, type);
        QFETCH(QString, content);
        QFETCH(bool, bubble);
        QFETCH(double, captionY);
        // The row needs only a stage, so the test keeps its own fixture and leaves m_app empty;
        // cleanup() allows for that.
        AppFixture app;
        DialogItem* item = nullptr;
        if (doctor)
            item = new DialogItemA("7", "王医生", "", content, "2026-12-23 09:00:00", type, app.stage());
        else
            item = new DialogItemB("7", "李女士", "", content, "2026-12-23 09:00:00", type, app.stage());
        // The two sides share their drawing and differ in where the box starts.
        const double boxX = doctor ? DialogItemA::BOX_X : DialogItemB::BOX_X;

        QCOMPARE(item->caption(),
                 QString((doctor ? "王医生" : "李女士") + DialogItem::REPLIED_AT + "2026-12-23 09:00:00"));
        QCOMPARE(item->txtDateTime->text(), item->caption());
        QCOMPARE(item->hasBubble(), bubble);
        QCOMPARE(item->mDialogPoint->isVisible(), bubble);
        // Only a picture or a voice that has a bubble can be tapped; a text has no button.
        QCOMPARE(item->bnChosen != nullptr, bubble && type != 1);
        QCOMPARE(item->mVoice != nullptr, type == 3);
        if (item->mVoice)
            QCOMPARE(item->mVoice->currentFrame(), 1);
        if (bubble) {
            // The bubble reaches 10 to the left of the box and ends 12 below the caption line, so
            // its height follows the content through the caption's position.
            Node* shape = item->mContentBg->childAt(0);
            QCOMPARE(shape->x(), boxX - 10);
            QCOMPARE(shape->width(), DialogItem::BUBBLE_WIDTH);
            QCOMPARE(shape->y() + shape->height(), item->txtDateTime->y() + item->txtDateTime->lineHeight() + 12);
        }
        if (captionY == -1.0)
            QCOMPARE(item->txtDateTime->y() > item->txtContent->y(), true);
        else if (captionY >= 0)
            QCOMPARE(item->txtDateTime->y(), captionY);
        QCOMPARE(item->txtDateTime->x(), boxX);
        // The row is as high as its content and the gap under it.
        QVERIFY(item->height() >= DialogItem::TOP + DialogItem::PHOTO_SIZE + 20);
        // The local fixture ends with this function, so the row has to leave the stage first.
        item->removeFromParent();
    }

    // A message whose send failed stays as a bubble of the doctor's that a tap sends again;
    // one the server refused for good offers 删除 instead. A stored message is never unsent.
    void unsentBubbles_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("content");
        QTest::newRow("text") << int(DialogItem::TEXT) << QStringLiteral("明天上午复查");
        QTest::newRow("voice") << int(DialogItem::VOICE) << QString();
        QTest::newRow("picture") << int(DialogItem::PICTURE) << QString();
    }
    void unsentBubbles()
    {
        QFETCH(int, type);
        QFETCH(QString, content);
        AppFixture app;
        auto* row = new DialogItemA({}, {}, {}, content, {}, type, app.stage());
        if (type == DialogItem::PICTURE) {
            QImage picture(400, 200, QImage::Format_RGB32);
            picture.fill(Qt::darkCyan);
            row->showPicture(picture);
            QVERIFY(row->mPicture);
            QCOMPARE(row->mPicture->width(), 160.0); // fitted as a stored picture is
        }
        QVERIFY(!row->bnChosen);
        int resent = 0, deleted = 0;
        row->markUnsent(DialogItem::Unsent::Resend, [&] { ++resent; });
        QVERIFY(row->isUnsent() && row->hasBubble() && !row->offersDelete());
        QCOMPARE(row->txtDateTime->text(), QStringLiteral("发送失败，点击重发"));
        if (type == DialogItem::TEXT)
            QCOMPARE(row->txtContent->text(), content);
        app.click(row->bnChosen);
        app.click(row->bnChosen);
        QCOMPARE(resent, 2);
        row->markUnsent(DialogItem::Unsent::Delete, [&] { ++deleted; });
        QVERIFY(row->offersDelete());
        QCOMPARE(row->txtDateTime->text(), QStringLiteral("无法发送，点击删除"));
        app.click(row->bnChosen);
        QCOMPARE(resent, 2);
        QCOMPARE(deleted, 1);
        auto* stored = new DialogItemA("5", "王医生", {}, "http://127.0.0.1:9/v.mp3", "2026-12-23 09:00:00",
                                       DialogItem::VOICE, app.stage());
        stored->markUnsent(DialogItem::Unsent::Resend, [&] { ++resent; });
        QVERIFY(!stored->isUnsent());
        row->removeFromParent();
        stored->removeFromParent();
    }

    // The outbox's messages show when the dialog opens, each after the messages up to the
    // second it was tried in (one tried before the dialog showed any: last), and keep their
    // place as newer messages arrive.
    void unsentBubblesStandInTheirPlace()
    {
        m_app = std::make_unique<AppFixture>();
        TemporaryLocalStore store;
        AccountData::enter(QStringLiteral("42"));
        m_scripted = std::make_unique<ScriptedHttpServer>();
        GlobalConstant::configure(m_scripted->baseUrl(), m_scripted->baseUrl(), m_scripted->baseUrl());
        GlobalConstant::myDoctorID = QStringLiteral("42");
        const QString history = QStringLiteral("/quorina/") + HistoryScript;
        m_scripted->json(history, page({message(2, true, 1, "好的", "2026-12-23 08:10:00"),
                                        message(1, false, 1, "医生您好", "2026-12-23 08:00:00")}));
        buildFrame();
        const auto keep = [](int type, const QString& text, const QString& after, const QString& triedAt) {
            OutboxEntry entry;
            entry.uid = QStringLiteral("7");
            entry.type = type;
            entry.text = text;
            entry.after = after;
            entry.triedAt = triedAt;
            QImage picture(40, 30, QImage::Format_RGB32);
            picture.fill(Qt::darkCyan);
            QByteArray jpeg;
            QBuffer buffer(&jpeg);
            picture.save(&buffer, "JPEG");
            QVERIFY(!OutboxStore::add(entry, type == DialogItem::PICTURE ? jpeg : QByteArray()).id.isEmpty());
        };
        keep(DialogItem::TEXT, QStringLiteral("before any"), QString(), QStringLiteral("2026-12-23 07:00:00"));
        keep(DialogItem::TEXT, QStringLiteral("second"), QStringLiteral("2026-12-23 08:00:00"),
             QStringLiteral("2026-12-23 08:06:00"));
        keep(DialogItem::PICTURE, QString(), QStringLiteral("2026-12-23 08:00:00"),
             QStringLiteral("2026-12-23 08:05:00"));
        OutboxEntry otherPatient;
        otherPatient.uid = QStringLiteral("8");
        otherPatient.type = DialogItem::TEXT;
        otherPatient.text = QStringLiteral("not here");
        QVERIFY(!OutboxStore::add(otherPatient).id.isEmpty());

        auto* win = new DialogServiceWin(QStringLiteral("7"));
        GlobalConstant::mySecondWin->openWin(win);
        QVERIFY(AppFixture::waitFor([&] { return win->rows().size() == 5; }));
        const auto order = [win] {
            QStringList out;
            for (DialogItem* row : win->rows())
                out.append(row->isUnsent() ? QStringLiteral("unsent ") + (row->myType() == DialogItem::PICTURE
                                                                              ? QStringLiteral("picture")
                                                                              : row->myContent())
                                           : row->myItemID());
            return out;
        };
        QCOMPARE(order(), QStringList({"1", "unsent picture", "unsent second", "2", "unsent before any"}));
        const QList<DialogItem*> rows = win->rows();
        QVERIFY(rows.at(1)->mPicture && rows.at(1)->mPicture->width() > 0);
        // The column stacks them: each row starts where the one above ends.
        for (qsizetype i = 1; i < rows.size(); ++i)
            QCOMPARE(rows.at(i)->y(), rows.at(i - 1)->y() + rows.at(i - 1)->height());

        m_scripted->json(history, page({message(3, false, 1, "血压正常了", "2026-12-23 09:00:00")}));
        win->getDialogNew();
        QVERIFY(AppFixture::waitFor([&] { return win->rows().size() == 6; }));
        QCOMPARE(order(), QStringList({"1", "unsent picture", "unsent second", "2", "3", "unsent before any"}));
        AccountData::leave();
    }

    // A voice bubble plays on a tap, stops on the next, ends on its own, and stops when removed;
    // one recording plays at a time in the whole app.
    void voicePlayback()
    {
        AppFixture app;
        const QUrl first("http://127.0.0.1:9/a.mp3"), second("http://127.0.0.1:9/b.mp3");
        m_devices->setStreamLength(first, 3000);
        m_devices->setStreamLength(second, 3000);
        auto* a = new DialogItemB("1", "李女士", "", first.toString(), "2026-12-23 09:00:00", DialogItem::VOICE);
        app.stage()->addChild(a);
        auto* playerA = m_devices->lastStreamPlayer();
        auto* b = new DialogItemA("2", "王医生", "", second.toString(), "2026-12-23 09:01:00", DialogItem::VOICE);
        b->setY(300);
        app.stage()->addChild(b);
        auto* playerB = m_devices->lastStreamPlayer();
        QCOMPARE(playerA->url(), first);

        app.click(a->bnChosen);
        QVERIFY(a->isPlaying() && playerA->isPlaying());
        app.clock().advance(DialogItem::WAVE_FRAME_MS);
        QCOMPARE(a->mVoice->currentFrame(), 2);
        app.click(a->bnChosen);
        QVERIFY(!a->isPlaying() && !playerA->isPlaying());
        QCOMPARE(a->mVoice->currentFrame(), 1);
        app.click(a->bnChosen);
        app.click(b->bnChosen); // starting one stops the other
        QVERIFY(b->isPlaying() && playerB->isPlaying());
        QVERIFY(!a->isPlaying() && !playerA->isPlaying());
        QCOMPARE(a->mVoice->currentFrame(), 1);
        // Played to its end, it plays again from the start.
        app.clock().advance(3000);
        QVERIFY(!b->isPlaying());
        QCOMPARE(b->mVoice->currentFrame(), 1);
        app.click(b->bnChosen);
        QCOMPARE(playerB->plays(), 2);
        QVERIFY(b->isPlaying());
        // Anything else that starts to play (a sound row of the column) stops it too.
        QObject soundRow;
        bool rowStopped = false;
        OnePlayback::begin(&soundRow, [&] { rowStopped = true; });
        QVERIFY(!b->isPlaying() && !playerB->isPlaying());
        app.click(a->bnChosen);
        QVERIFY(rowStopped && a->isPlaying());
        a->removeFromParent();
        QVERIFY(!playerA->isPlaying());
        QVERIFY(!OnePlayback::isPlaying(a));
        b->removeFromParent();
    }

    // A voice that is not heard says why in a toast and leaves the bubble idle, to be tapped again.
    void voiceThatCannotPlay_data() { FakeVoiceDevices::addUnheardRows(); }
    void voiceThatCannotPlay()
    {
        QFETCH(qint64, streamMs);
        QFETCH(bool, soundOutput);
        QFETCH(QString, said);
        AppFixture app;
        const QUrl url("http://127.0.0.1:9/a.mp3");
        m_devices->setStreamLength(url, streamMs);
        m_devices->setSoundOutput(soundOutput);
        auto* bubble = new DialogItemB("1", "李女士", "", url.toString(), "2026-12-23 09:00:00", DialogItem::VOICE);
        app.stage()->addChild(bubble);
        app.click(bubble->bnChosen);
        app.clock().advance(ManualScheduler::FRAME_MS);
        QCOMPARE(toastText(), said);
        QVERIFY(!bubble->isPlaying());
        QVERIFY(!OnePlayback::isPlaying(bubble));
        QCOMPARE(bubble->mVoice->currentFrame(), 1);
        app.clock().advance(CommonInfoBall::DEFAULT_SECONDS * 1000 + ManualScheduler::FRAME_MS);
        app.click(bubble->bnChosen);
        QCOMPARE(m_devices->lastStreamPlayer()->plays(), 2);
        bubble->removeFromParent();
    }

    // The input grows with its text up to 135 and sits right on the keyboard, on every screen.
    void inputSizing_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("keyboardPx");
        for (const QSize screen : {QSize(720, 1280), QSize(1080, 1920)})
            for (int keyboard : {0, 600})
                QTest::addRow("%dx%d, keyboard %d px", screen.width(), screen.height(), keyboard) << screen << keyboard;
    }
    void inputSizing()
    {
        QFETCH(QSize, screen);
        QFETCH(int, keyboardPx);
        startDemo(screen);
        DialogServiceWin* win = openDialog(NoMessages);
        DialogFooter* footer = win->mDialogFooter;
        DialogFooter::TextPanel& text = footer->mDialogFooterText;
        // Set after the dialog is open, so the footer has to read the height when it lays itself
        // out again.
        m_keyboard->setHeightPx(keyboardPx);

        // Sets the text and checks all that hangs on it: the field's height, the send button and
        // the button for the other tools, which trade places, and the panel's position.
        const auto check = [&](const QString& typed, double fieldHeight) {
            text.txtDialog->setText(typed);
            QCOMPARE(footer->fieldHeight(), fieldHeight);
            const bool hasInput = !typed.isEmpty();
            QCOMPARE(text.mDialogTextSend->x(), hasInput ? DialogFooter::SEND_X : DialogFooter::SEND_HIDDEN_X);
            // The two buttons share the space, so exactly one of them shows: send with any input,
            // the others without.
            QCOMPARE(text.mDialogTextSend->alpha(), hasInput ? 1.0 : 0.0);
            QCOMPARE(text.mDialogTextSend->isActive(), hasInput);
            QCOMPARE(text.mBnOthers->alpha(), hasInput ? 0.0 : 1.0);
            // The panel's bottom edge is the keyboard's top edge (the screen's bottom without one).
            const double bottom = text.panel->mapToScreen(QPointF(0, fieldHeight + 2 * DialogFooter::FIELD_MARGIN)).y();
            QVERIFY2(qAbs(bottom - (screen.height() - keyboardPx)) < 1,
                     qPrintable(QStringLiteral("panel bottom %1").arg(bottom)));
            QCOMPARE(footer->myTextPositionY(), text.panel->y());
        };
        check(QString(), DialogFooter::FIELD_MIN_H);
        check(QStringLiteral("好"), DialogFooter::FIELD_MIN_H);
        // Two lines are needed to leave the smallest height. From there the field is the text's
        // height plus 4, read from the entry because it depends on the font.
        text.txtDialog->setText(QStringLiteral("第一行\n第二行"));
        QVERIFY(text.txtDialog->height() + 4 > DialogFooter::FIELD_MIN_H);
        check(text.txtDialog->text(), text.txtDialog->height() + 4);
        // Twelve lines would be far higher than allowed, so the field stops at its largest height.
        // The empty text after it shows that the field also shrinks back.
        check(QStringLiteral("很长\n").repeated(12), DialogFooter::FIELD_MAX_H);
        check(QString(), DialogFooter::FIELD_MIN_H);
    }

    // The three panels switch in three 0.1 s steps, one after another.
    void footerModes()
    {
        startDemo();
        DialogServiceWin* win = openDialog(NoMessages);
        DialogFooter* footer = win->mDialogFooter;
        Node* text = footer->mDialogFooterText.panel;
        Node* voice = footer->mDialogFooterVoice.panel;
        Node* tools = footer->mDialogFooterOthers.panel;
        QCOMPARE(text->y(), 0.0);
        m_app->click(footer->mDialogFooterText.mBnVoice);
        // Runs only the first of the three steps, with one frame added so that its last position
        // is drawn. By then the text panel has sunk by its full height and the voice panel has not
        // yet arrived.
        m_app->clock().advance(DialogFooter::SWITCH_MS + ManualScheduler::FRAME_MS);
        QCOMPARE(text->y(), DialogFooter::FIELD_MIN_H + 2 * DialogFooter::FIELD_MARGIN);
        QVERIFY(voice->y() > 0);
        m_app->clock().advance(2 * (DialogFooter::SWITCH_MS + ManualScheduler::FRAME_MS));
        QCOMPARE(voice->y(), 0.0);
        m_app->click(footer->mDialogFooterVoice.mBnOthers);
        // From voice to tools all three steps run in one go. The tools panel rests at minus the
        // footer's height when shown.
        m_app->clock().advance(3 * (DialogFooter::SWITCH_MS + ManualScheduler::FRAME_MS));
        QCOMPARE(voice->y(), DialogFooter::FOOTER_H);
        QCOMPARE(tools->y(), -DialogFooter::FOOTER_H);
        m_app->click(footer->mDialogFooterOthers.mBnKeyBoard);
        m_app->clock().advance(3 * (DialogFooter::SWITCH_MS + ManualScheduler::FRAME_MS));
        QCOMPARE(tools->y(), DialogFooter::TOOLS_H - DialogFooter::FOOTER_H);
        // The text panel goes back to where the keyboard puts it. Compared with the footer's own
        // value rather than 0, this also holds with a keyboard open.
        QCOMPARE(text->y(), footer->myTextPositionY());
    }

    // The tools panel, a grown input and the keyboard shorten the column: the newest bubble stays
    // just above the panel in view, and a column read further up keeps its place.
    void columnEndsAboveTheFooter_data()
    {
        QTest::addColumn<Cover>("cover");
        QTest::addColumn<bool>("readUp"); // the doctor had scrolled back before
        for (const bool readUp : {false, true}) {
            const char* where = readUp ? "read up" : "at the newest";
            QTest::addRow("tools panel, %s", where) << Cover::Tools << readUp;
            QTest::addRow("grown input, %s", where) << Cover::GrownInput << readUp;
            QTest::addRow("keyboard, %s", where) << Cover::Keyboard << readUp;
        }
    }
    void columnEndsAboveTheFooter()
    {
        QFETCH(Cover, cover);
        QFETCH(bool, readUp);
        startDemo();
        DialogServiceWin* win = openDialog(LongDialog);
        DialogFooter* footer = win->mDialogFooter;
        DialogItem* newest = win->rows().last();
        const auto bottomOf = [](Node* node, double height) { return node->mapToScreen(QPointF(0, height)).y(); };
        const double gap = bottomOf(footer->mDialogFooterText.panel, 0) - bottomOf(newest, newest->height());
        if (readUp)
            win->mContainer->setY(win->mContainer->y() + 300);
        DialogItem* top = win->rows().first();
        const double topBefore = bottomOf(top, 0);

        Node* panel = footer->mDialogFooterText.panel;
        if (cover == Cover::Tools) {
            m_app->click(footer->mDialogFooterText.mBnOthers);
            panel = footer->mDialogFooterOthers.panel;
        } else if (cover == Cover::GrownInput) {
            footer->mDialogFooterText.txtDialog->setText(QStringLiteral("很长\n").repeated(6));
        } else {
            m_keyboard->setHeightPx(500);
        }
        m_app->clock().advance(3 * (DialogFooter::SWITCH_MS + ManualScheduler::FRAME_MS));

        const double panelTop = bottomOf(panel, 0);
        QVERIFY2(panelTop < bottomOf(footer->mDialogFooterVoice.panel, 0) - 40, "the panel did not rise");
        const double maskBottom = bottomOf(win->mContentMask, win->mContentMask->rectHeight());
        QVERIFY2(qAbs(panelTop - maskBottom - gap) < 1,
                 qPrintable(QStringLiteral("mask ends %1, panel begins %2").arg(maskBottom).arg(panelTop)));
        if (readUp)
            QCOMPARE(bottomOf(top, 0), topBefore);
        else
            QVERIFY2(qAbs(bottomOf(newest, newest->height()) - maskBottom) < 1,
                     "the newest bubble went under the panel");
    }

    // Taps on the input bar's blank parts, and a second tap where 发送 was, end on the bar: the
    // tab bar under it keeps its page and asks nothing. Points lie over other tabs than the shown one.
    void footerTakesTapsBetweenItsButtons_data()
    {
        QTest::addColumn<DialogFooter::Mode>("mode");
        QTest::addColumn<QPointF>("at"); // in the shown panel's coordinates
        QTest::addColumn<bool>("afterSend");
        QTest::newRow("text bar, left of the field") << DialogFooter::Mode::Text << QPointF(78, 40) << false;
        QTest::newRow("text bar, right edge") << DialogFooter::Mode::Text << QPointF(716, 40) << false;
        QTest::newRow("voice bar, right edge") << DialogFooter::Mode::Voice << QPointF(716, 40) << false;
        QTest::newRow("tools panel, beside the picture") << DialogFooter::Mode::Tools << QPointF(600, 110) << false;
        QTest::newRow("tools panel, left edge") << DialogFooter::Mode::Tools << QPointF(4, 150) << false;
        QTest::newRow("second tap on 发送")
            << DialogFooter::Mode::Text << QPointF(DialogFooter::SEND_X + 4, 40) << true;
    }
    void footerTakesTapsBetweenItsButtons()
    {
        QFETCH(DialogFooter::Mode, mode);
        QFETCH(QPointF, at);
        QFETCH(bool, afterSend);
        m_app = std::make_unique<AppFixture>();
        QString error;
        m_server = startDemoSession(&error, PhoneStart.addSecs(-60));
        QVERIFY2(m_server, qPrintable(error));
        Pages::registerAll();
        buildFrame();
        QVERIFY(AppFixture::settled());
        DialogServiceWin* win = openDialog(LongDialog);
        DialogFooter* footer = win->mDialogFooter;
        footer->switchMode(mode);
        m_app->clock().advance(3 * (DialogFooter::SWITCH_MS + ManualScheduler::FRAME_MS));
        Node* panel = mode == DialogFooter::Mode::Text    ? footer->mDialogFooterText.panel
                      : mode == DialogFooter::Mode::Voice ? footer->mDialogFooterVoice.panel
                                                          : footer->mDialogFooterOthers.panel;
        const QPointF screenAt = panel->mapToScreen(at);
        FooterWin* tabs = GlobalConstant::myFooterWin;
        QVERIFY(tabs && screenAt.y() > tabs->mapToScreen(QPointF(0, 0)).y());
        if (afterSend) {
            footer->mDialogFooterText.txtDialog->setText(QStringLiteral("明天上午复诊"));
            m_app->click(screenAt);
            QVERIFY(AppFixture::waitFor([&] { return footer->mDialogFooterText.txtDialog->text().isEmpty(); }));
        }
        AppFixture::settled();
        m_server->clearJournal();
        m_app->click(screenAt);
        m_app->clock().advance(3 * (DialogFooter::SWITCH_MS + ManualScheduler::FRAME_MS));
        QVERIFY(AppFixture::settled());
        QCOMPARE(GlobalConstant::myContentWin->myShowPageId, ContentWin::HOME_PAGE);
        QCOMPARE(footer->mode(), mode);
        QStringList asked;
        for (const DataServerProcess::Request& r : m_server->journal())
            if (r.script().endsWith(QLatin1String(".php")) && r.script() != HistoryScript) // pictures come late
                asked << r.script();
        QVERIFY2(asked.isEmpty(), qPrintable(asked.join(QLatin1Char(' '))));
    }

    // The text goes as typed; the input empties once the server took it and keeps it when refused.
    void sendText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("taken");
        QTest::newRow("a text") << QStringLiteral("复查前一天晚上十点后不要进食") << true;
        // Blanks count as input, so the send button works and the request really goes out; the
        // refusal arrives with the answer.
        QTest::newRow("blanks only") << QStringLiteral("   ") << false;
    }
    void sendText()
    {
        QFETCH(QString, typed);
        QFETCH(bool, taken);
        startDemo();
        DialogServiceWin* win = openDialog(LongDialog);
        m_server->clearJournal();
        typeAndSend(win, typed);
        QVERIFY(AppFixture::settled());
        const DataServerProcess::Request sent = m_server->lastRequest(TextScript);
        QCOMPARE(sent.fieldNames(), QStringList({"uid", "did", "direction", "text"}));
        QCOMPARE(sent.field("text"), typed);
        TextEntry* input = win->mDialogFooter->mDialogFooterText.txtDialog;
        // A refused text must stay in the field, or the doctor would have to type it again.
        QCOMPARE(input->text(), taken ? QString() : typed);
        QCOMPARE(countText(win, typed), taken ? 1 : 0);
        if (!taken)
            QCOMPARE(toastText(), QStringLiteral("不能发送空文本"));
        QCOMPARE(win->mDialogFooter->fieldHeight(), DialogFooter::FIELD_MIN_H);
    }

    // A paste past what the server takes (5000 characters) keeps the first 5000, says so, and
    // the server stores them.
    void inputTakesWhatTheServerTakes()
    {
        startDemo();
        DialogServiceWin* win = openDialog(LongDialog);
        TextEntry* input = win->mDialogFooter->mDialogFooterText.txtDialog;
        m_app->click(input->mapToScreen(input->localBounds().center()));
        QVERIFY(input->hasFocus());
        const QString pasted = QStringLiteral("字").repeated(5000) + QStringLiteral("多").repeated(50);
        AppFixture::paste(input->focusItem(), pasted);
        QCOMPARE(input->text(), pasted.left(5000));
        QCOMPARE(toastText(), EntryLimit::notice(5000));
        m_server->clearJournal();
        m_app->click(win->mDialogFooter->mDialogFooterText.mDialogTextSend);
        QVERIFY(AppFixture::settled());
        QCOMPARE(m_server->lastRequest(TextScript).field("text"), pasted.left(5000));
        QCOMPARE(input->text(), QString());
    }

    // On a hardware keyboard Enter sends what was typed, line breaks kept, and
    // Shift+Enter or Ctrl+Enter breaks the line; Enter in an empty input or
    // during a send does what the send button does. The soft keyboard's
    // Return only breaks the line. (⏎ Return, ⇧ Shift+Return, ⌃ Ctrl+Return,
    // ⌤ keypad Enter.)
    void enterInTheInput_data()
    {
        QTest::addColumn<bool>("hardware");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QStringList>("received");
        QTest::addColumn<QString>("left");
        const QString none;
        QTest::newRow("Enter sends") << true << QStringLiteral("复查 ok⏎") << QStringList{QStringLiteral("复查 ok")}
                                     << none;
        QTest::newRow("keypad Enter sends") << true << QStringLiteral("x⌤") << QStringList{QStringLiteral("x")} << none;
        QTest::newRow("Shift+Enter breaks the line")
            << true << QStringLiteral("第一行⇧second⏎") << QStringList{QStringLiteral("第一行\nsecond")} << none;
        QTest::newRow("Ctrl+Enter breaks the line")
            << true << QStringLiteral("a⌃⌃b ⏎") << QStringList{QStringLiteral("a\n\nb ")} << none;
        // The server refuses a text of blanks: the input keeps it.
        QTest::newRow("breaks only, then Enter")
            << true << QStringLiteral("⇧⌃⏎") << QStringList{QStringLiteral("\n\n")} << QStringLiteral("\n\n");
        QTest::newRow("empty input sends nothing") << true << QStringLiteral("⏎⌤") << QStringList{} << none;
        QTest::newRow("a second Enter during the send")
            << true << QStringLiteral("一次⏎⏎") << QStringList{QStringLiteral("一次")} << none;
        QTest::newRow("soft keyboard: Return breaks the line")
            << false << QStringLiteral("a⏎b⏎") << QStringList{} << QStringLiteral("a\nb\n");
        QTest::newRow("soft keyboard: Shift+Return too")
            << false << QStringLiteral("a⇧b") << QStringList{} << QStringLiteral("a\nb");
    }
    void enterInTheInput()
    {
        QFETCH(bool, hardware);
        QFETCH(QString, keys);
        QFETCH(QStringList, received);
        QFETCH(QString, left);
        m_keyboard->setTypesOnHardware(hardware);
        startDemo();
        DialogServiceWin* win = openDialog(LongDialog);
        m_server->clearJournal();
        TextEntry* input = win->mDialogFooter->mDialogFooterText.txtDialog;
        m_app->click(input);
        QVERIFY(input->hasFocus());
        typeKeyScript(m_app->window(), keys);
        QVERIFY(AppFixture::settled());
        QStringList texts;
        for (const DataServerProcess::Request& sent : m_server->requestsTo(TextScript))
            texts << sent.field("text");
        QCOMPARE(texts, received);
        QCOMPARE(input->text(), left);
        // What the server took shows once; what it refused stays in the input only.
        for (const QString& text : received)
            QCOMPARE(countText(win, text), text == left ? 0 : 1);
    }

    // A tap on a patient of the consultation list opens the dialog; the header's back button closes it.
    void openedFromTheConsultationList()
    {
        startDemo();
        // cleanup() clears the page registrations after every test, so a test that needs a real
        // page registers them itself.
        Pages::registerAll();
        GlobalConstant::myContentWin->initContentWin(ContentWin::REPLY_PAGE);
        auto* page = qobject_cast<ReplyWin*>(GlobalConstant::myReplyWin.data());
        QVERIFY(page && AppFixture::settled());
        PersonalConsultingCell* cell = nullptr;
        // The list may hold other kinds of children, so the cast picks out the patient rows and
        // the uid picks the one wanted.
        for (Node* child : page->perConsultingList()->content()->children())
            if (auto* row = qobject_cast<PersonalConsultingCell*>(child); row && row->uid() == LongDialog)
                cell = row;
        QVERIFY(cell);
        // Has to come before clickBn is used: the row's parts are there for certain only after
        // this call.
        cell->ensureBuilt();
        const QPointF at = cell->clickBn->mapToScreen(cell->clickBn->localBounds().center());
        m_app->press(at);
        m_app->clock().advance(100);
        m_app->release(at);
        m_app->clock().advance(SecondLayerWin::OPEN_MS + 2 * ManualScheduler::FRAME_MS);
        auto* win = qobject_cast<DialogServiceWin*>(GlobalConstant::myDialogWin.data());
        QVERIFY(win);
        QCOMPARE(win->myItemID(), LongDialog);
        QCOMPARE(win->x(), 0.0);
        // The header has to know this window as its popup, because its back button acts on that
        // one.
        QCOMPARE(GlobalConstant::myHeaderWin->popupsWin(), win);
        QVERIFY(AppFixture::waitFor([&] { return win->rows().size() == 20; }));

        m_app->click(GlobalConstant::myHeaderWin->backBn);
        // Covers the window's slide and the caption's change, with a few frames on top so that
        // both have finished.
        m_app->clock().advance(HeaderWin::CLOSE_MS + HeaderWin::CAPTION_MS + 3 * ManualScheduler::FRAME_MS);
        QVERIFY(!GlobalConstant::myDialogWin);
        QCOMPARE(GlobalConstant::mySecondWin->numChildren(), 0);
    }

    // The back key closes the dialog alone: the poll stops, the back button goes, it slides out.
    void backKeyCloses()
    {
        startDemo();
        // The window is deleted in the course of the test, and the guarded pointer turns null when
        // that happens.
        QPointer<DialogServiceWin> win = openDialog(LongDialog);
        HeaderWin* header = GlobalConstant::myHeaderWin;
        QCOMPARE(header->backTxt->x(), 0.0);
        BackKeyRules::apply();
        // The poll stops with the key press and not at the end of the slide, so no answer arrives
        // for a window on its way out.
        QVERIFY(!win->isAutoLoading());
        m_app->clock().advance(HeaderWin::CAPTION_MS + ManualScheduler::FRAME_MS);
        QCOMPARE(header->backTxt->x(), HeaderWin::CAPTION_HIDDEN_X);
        // The caption has finished while the window is still sliding, so the window has to be
        // alive here.
        QVERIFY(win && !win->isReleased());
        m_app->clock().advance(DialogServiceWin::CLOSE_MS);
        QVERIFY(!GlobalConstant::myDialogWin);
        QCOMPARE(GlobalConstant::mySecondWin->numChildren(), 0);
        QVERIFY(GlobalConstant::myMainForm);
        // A whole polling interval without a request shows that no timer outlived the window.
        m_server->clearJournal();
        m_app->clock().advance(DialogServiceWin::AUTO_LOAD_MS);
        QVERIFY(AppFixture::settled());
        QCOMPARE(requestsFor(*m_server, HistoryScript).size(), 0);
        // The window has left its layer, but the object itself goes only with the deferred
        // deletes.
        AppFixture::flushDeletes();
        QVERIFY(!win);
    }

    // Holding the record button, with a finger or with Space or Enter on it: the shortest
    // and longest recordings, a release anywhere, the size limit.
    void holdToRecord_data()
    {
        QTest::addColumn<qint64>("holdMs");
        QTest::addColumn<Release>("release");
        QTest::addColumn<qsizetype>("mp3Size"); // negative: the real encoder
        QTest::addColumn<QString>("toast");
        QTest::addColumn<qint64>("sentBytes"); // 0: nothing sent; -1: the real encoder's output
        QTest::addColumn<int>("key");          // 0: a finger holds it
        QTest::newRow("1000 ms") << qint64(1000) << Release::OnButton << qsizetype(-1) << VoiceRecorder::TOO_SHORT
                                 << qint64(0) << 0;
        QTest::newRow("1001 ms") << qint64(1001) << Release::OnButton << qsizetype(-1) << QString() << qint64(-1) << 0;
        QTest::newRow("released over the header")
            << qint64(2500) << Release::OverHeader << qsizetype(-1) << QString() << qint64(-1) << 0;
        QTest::newRow("60 s, released later")
            << qint64(65000) << Release::Never << qsizetype(-1) << VoiceRecorder::TOO_LONG << qint64(-1) << 0;
        QTest::newRow("2,097,151 bytes") << qint64(1500) << Release::OnButton << qsizetype(2097151) << QString()
                                         << qint64(2097151) << 0;
        QTest::newRow("2,097,152 bytes") << qint64(1500) << Release::OnButton << qsizetype(2097152)
                                         << VoiceRecorder::TOO_LARGE << qint64(0) << 0;
        QTest::newRow("Space, 1000 ms") << qint64(1000) << Release::OnButton << qsizetype(-1)
                                        << VoiceRecorder::TOO_SHORT << qint64(0) << int(Qt::Key_Space);
        QTest::newRow("Enter, 1001 ms") << qint64(1001) << Release::OnButton << qsizetype(-1) << QString() << qint64(-1)
                                        << int(Qt::Key_Return);
        QTest::newRow("Space, 60 s, released later") << qint64(65000) << Release::Never << qsizetype(-1)
                                                     << VoiceRecorder::TOO_LONG << qint64(-1) << int(Qt::Key_Space);
    }
    void holdToRecord()
    {
        QFETCH(qint64, holdMs);
        QFETCH(Release, release);
        QFETCH(qsizetype, mp3Size);
        QFETCH(QString, toast);
        QFETCH(qint64, sentBytes);
        QFETCH(int, key);
        if (mp3Size >= 0)
            m_devices->setEncodedSize(mp3Size);
        startDemo();
        DialogServiceWin* win = openDialog(LongDialog);
        toVoiceMode(win);
        m_server->clearJournal();
        const int rowsBefore = int(win->rows().size());
        Frames* button = win->mDialogFooter->mDialogFooterVoice.mBnVoiceRecord;

        const QPointF onButton = button->mapToScreen(button->localBounds().center());
        if (key) {
            QVERIFY(tabTo(win->mDialogFooter->mDialogFooterVoice.recordArea));
            QTest::keyPress(&m_app->window(), Qt::Key(key));
        } else {
            m_app->press(onButton);
        }
        QCOMPARE(button->currentFrame(), 2);
        QVERIFY(win->mVoice && win->mVoice->parentNode() == GlobalConstant::myThirdWin);
        // The indicator sits in the middle of the screen.
        const QPointF centre =
            win->mVoice->mapToScreen(QPointF(RecordingIndicator::SIZE, RecordingIndicator::SIZE) / 2);
        QVERIFY(qAbs(centre.y() - GlobalConstant::myStageHeight / 2.0) < 1);
        if (release == Release::Never) {
            // The limit ends the capture by itself; the release later does nothing.
            m_app->clock().advance(VoiceRecorder::LONGEST_MS);
            QCOMPARE(toastText(), toast);
            QCOMPARE(button->currentFrame(), 1);
            QVERIFY(!win->mVoice);
        }
        m_app->clock().advance(release == Release::Never ? holdMs - VoiceRecorder::LONGEST_MS : holdMs);
        const QPointF overHeader = GlobalConstant::myHeaderWin->mapToScreen(QPointF(360, Theme::HeaderHeight / 2));
        if (key)
            QTest::keyRelease(&m_app->window(), Qt::Key(key));
        else
            m_app->release(release == Release::OverHeader ? overHeader : onButton);
        QCOMPARE(button->currentFrame(), 1);
        QVERIFY(!win->mVoice);
        QVERIFY(!m_devices->lastMicrophone() || !m_devices->lastMicrophone()->isCapturing());
        m_app->clock().advance(FixedSizeMp3Encoder::DEFAULT_DELAY_MS);

        if (sentBytes != 0)
            driveUntilUploaded();
        QVERIFY(AppFixture::settled());
        m_app->clock().advance(ManualScheduler::FRAME_MS);
        QVERIFY(AppFixture::settled());
        if (!toast.isEmpty() && release != Release::Never)
            QCOMPARE(toastText(), toast);
        const QList<DataServerProcess::Request> uploads = requestsFor(*m_server, VoiceScript);
        QCOMPARE(uploads.size(), sentBytes != 0 ? 1 : 0);
        if (sentBytes == 0) {
            QCOMPARE(win->rows().size(), rowsBefore);
            return;
        }
        const DataServerProcess::Request& up = uploads[0];
        QCOMPARE(up.method, QStringLiteral("PUT"));
        QCOMPARE(up.queryKeys(), QStringList({"uid", "did", "direction"}));
        QCOMPARE(up.queryValue("uid"), LongDialog);
        QCOMPARE(up.queryValue("direction"), QStringLiteral("1"));
        if (sentBytes > 0) {
            QCOMPARE(up.bodySize, sentBytes);
        } else {
            // The server took the recording and the new bubble is the doctor's voice.
            QVERIFY(AppFixture::waitFor([&] { return win->rows().size() == rowsBefore + 1; }));
            QCOMPARE(win->rows().last()->myType(), int(DialogItem::VOICE));
            QVERIFY(qobject_cast<DialogItemA*>(win->rows().last()));
        }
    }

    // Closing while holding stops the microphone and sends nothing; a recording
    // already released is still sent, and its answer finds no window.
    void closingWhileRecording()
    {
        // The 4000 bytes give the upload a size that can be recognized at the end.
        m_devices->setEncodedSize(4000, 500);
        startDemo();
        DialogServiceWin* win = openDialog(LongDialog);
        toVoiceMode(win);
        Frames* button = win->mDialogFooter->mDialogFooterVoice.mBnVoiceRecord;
        const QPointF onButton = button->mapToScreen(button->localBounds().center());
        m_server->clearJournal();

        // Released, then closed before the encoding ends.
        m_app->press(onButton);
        m_app->clock().advance(1500);
        m_app->release(onButton);
        // Held while the window goes.
        m_app->press(onButton);
        m_app->clock().advance(1500);
        // Both objects may be deleted along with the window. The checks below therefore accept a
        // null pointer as well as one that is released or stopped.
        QPointer<RecordingIndicator> indicator = win->mVoice;
        QVERIFY(indicator);
        QPointer<WavFileMicrophone> microphone = m_devices->lastMicrophone();
        QVERIFY(microphone && microphone->isCapturing());
        // Takes the window out of its layer directly, without the closing slide, so the cleanup
        // has to hang on the removal itself.
        GlobalConstant::mySecondWin->removeChild(win);
        QVERIFY(!GlobalConstant::myDialogWin);
        QVERIFY(!indicator || indicator->isReleased());
        QVERIFY(!microphone || !microphone->isCapturing());
        // The finger lifts when its button is already gone; this must neither crash nor send the
        // second recording.
        m_app->release(onButton);

        driveUntilUploaded();
        QVERIFY(AppFixture::settled());
        // Runs past the longest recording. A capture still running would hit its limit here and go
        // up as a second request, and a poll still running would have had more than one turn.
        m_app->clock().advance(VoiceRecorder::LONGEST_MS + 1000);
        AppFixture::flushDeletes();
        QVERIFY(AppFixture::settled());
        m_app->clock().advance(ManualScheduler::FRAME_MS);
        AppFixture::flushDeletes();
        const QList<DataServerProcess::Request> uploads = requestsFor(*m_server, VoiceScript);
        // Only the recording released before the close arrives, and its answer sets off no history
        // request, as no window is left to show it.
        QCOMPARE(uploads.size(), 1);
        QCOMPARE(uploads[0].bodySize, qint64(4000));
        QCOMPARE(requestsFor(*m_server, HistoryScript).size(), 0);
    }

    // A key held on the record button: its repeats neither restart nor end the
    // recording; the back key takes it back, leaving the dialog open; a window that
    // lost the keys ends it as its release would. The button then takes the next hold.
    void keyHoldOnRecordButton_data()
    {
        QTest::addColumn<KeyHoldEnd>("end");
        QTest::addColumn<bool>("sent");
        QTest::newRow("released after its repeats") << KeyHoldEnd::Released << true;
        QTest::newRow("back key") << KeyHoldEnd::BackKey << false;
        QTest::newRow("window loses the keys") << KeyHoldEnd::WindowLosesKeys << true;
    }
    void keyHoldOnRecordButton()
    {
        QFETCH(KeyHoldEnd, end);
        QFETCH(bool, sent);
        startDemo();
        DialogServiceWin* win = openDialog(LongDialog);
        toVoiceMode(win);
        m_server->clearJournal();
        Frames* button = win->mDialogFooter->mDialogFooterVoice.mBnVoiceRecord;
        QQuickWindow& window = m_app->window();
        QVERIFY(tabTo(win->mDialogFooter->mDialogFooterVoice.recordArea));
        const auto isIdle = [&] {
            WavFileMicrophone* microphone = m_devices->lastMicrophone();
            return button->currentFrame() == 1 && !win->mVoice && (!microphone || !microphone->isCapturing());
        };

        QTest::keyPress(&window, Qt::Key_Space);
        QPointer<WavFileMicrophone> microphone = m_devices->lastMicrophone();
        QVERIFY(microphone && microphone->isCapturing());
        for (int i = 0; i < 15; ++i) {
            m_app->clock().advance(100);
            sendRepeat(QEvent::KeyRelease, Qt::Key_Space);
            sendRepeat(QEvent::KeyPress, Qt::Key_Space);
        }
        QCOMPARE(m_devices->microphonesMade(), 1);
        QVERIFY(microphone && microphone->isCapturing());
        QCOMPARE(button->currentFrame(), 2);
        if (end == KeyHoldEnd::BackKey) {
            BackKeyRules::apply();
            QVERIFY(isIdle());
            QCOMPARE(GlobalConstant::myDialogWin.data(), win);
        } else if (end == KeyHoldEnd::WindowLosesKeys) {
            QFocusEvent lost(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
            QCoreApplication::sendEvent(&window, &lost);
            QVERIFY(isIdle());
        }
        QTest::keyRelease(&window, Qt::Key_Space);
        QVERIFY(isIdle());
        m_app->clock().advance(FixedSizeMp3Encoder::DEFAULT_DELAY_MS);
        if (sent)
            driveUntilUploaded();
        QVERIFY(AppFixture::settled());
        m_app->clock().advance(ManualScheduler::FRAME_MS);
        QVERIFY(AppFixture::settled());
        QCOMPARE(requestsFor(*m_server, VoiceScript).size(), sent ? 1 : 0);
        QCOMPARE(toastText(), QString());

        // A finger's hold after it, then a key's.
        const QPointF onButton = button->mapToScreen(button->localBounds().center());
        m_app->press(onButton);
        m_app->clock().advance(1500);
        m_app->release(onButton);
        m_app->clock().advance(VoiceRecorder::DRAIN_LIMIT_MS);
        // The key's press lands where the finger was: past the double-click time it is a press of its own.
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
        QTest::keyPress(&window, Qt::Key_Space);
        QCOMPARE(button->currentFrame(), 2);
        m_app->clock().advance(1500);
        QTest::keyRelease(&window, Qt::Key_Space);
        QVERIFY(isIdle());
        m_app->clock().advance(FixedSizeMp3Encoder::DEFAULT_DELAY_MS);
        QVERIFY(AppFixture::waitFor([&] { return requestsFor(*m_server, VoiceScript).size() == (sent ? 3 : 2); }));
    }

    // Without a microphone the button comes back and the dialog goes on.
    void noMicrophone()
    {
        m_devices->setMicrophoneAvailable(false);
        startDemo();
        DialogServiceWin* win = openDialog(NoMessages);
        toVoiceMode(win);
        Frames* button = win->mDialogFooter->mDialogFooterVoice.mBnVoiceRecord;
        const QPointF onButton = button->mapToScreen(button->localBounds().center());
        // The failure shows on the press itself: toast, button and indicator are checked with no
        // clock step and before the release.
        m_app->press(onButton);
        QCOMPARE(toastText(), VoiceRecorder::NO_MICROPHONE);
        QCOMPARE(button->currentFrame(), 1);
        QVERIFY(!win->mVoice);
        m_app->release(onButton);
        QVERIFY(GlobalConstant::myDialogWin);
    }

    // A picture goes up and comes back as a bubble that opens the viewer, without delete.
    void sendPicture_data()
    {
        QTest::addColumn<bool>("decodable");
        QTest::newRow("a photo") << true;
        QTest::newRow("not a picture") << false;
    }
    void sendPicture()
    {
        QFETCH(bool, decodable);
        startDemo();
        DialogServiceWin* win = openDialog(NoMessages);
        QTemporaryDir dir;
        const QString file = dir.filePath("photo.jpg");
        if (decodable) {
            QImage photo(1600, 1200, QImage::Format_RGB32);
            photo.fill(QColor(0x3a, 0x7b, 0xd5));
            QVERIFY(photo.save(file, "JPEG"));
        } else {
            QFile garbage(file);
            QVERIFY(garbage.open(QIODevice::WriteOnly));
            garbage.write("not a picture");
        }
        m_server->clearJournal();
        win->getMediaData(file);
        if (!decodable) {
            QVERIFY(AppFixture::waitFor([] { return toastText() == PictureUpload::DECODE_FAILED; }));
            QVERIFY(AppFixture::settled());
            QCOMPARE(requestsFor(*m_server, PictureScript).size(), 0);
            return;
        }
        QVERIFY(AppFixture::waitFor([&] { return win->rows().size() == 1; }));
        QCOMPARE(requestsFor(*m_server, PictureScript).first().queryValue("uid"), NoMessages);
        DialogItem* row = win->rows().first();
        QCOMPARE(row->myType(), int(DialogItem::PICTURE));
        QVERIFY(AppFixture::waitFor([&] { return row->mPicture->isReady(); }));
        m_app->clock().advance(ManualScheduler::FRAME_MS);
        // 720 × 540 on the server: wider than tall, so 160 wide.
        QCOMPARE(row->mPicture->width(), 160.0);
        QCOMPARE(row->mPicture->height(), 120.0);
        m_app->click(row->bnChosen);
        ThirdLayerWin* layer = GlobalConstant::myThirdWin;
        QCOMPARE(layer->numChildren(), 1);
        QPointer<PictureShowWin> viewer = qobject_cast<PictureShowWin*>(layer->childAt(0));
        QVERIFY(viewer);
        QVERIFY(!viewer->mDelete->isActive());
        // The back key closes the viewer first, as over a question; the dialog stays.
        BackKeyRules::apply();
        m_app->clock().advance(2 * ManualScheduler::FRAME_MS);
        QVERIFY(!viewer || viewer->isReleased());
        QCOMPARE(layer->numChildren(), 0);
        QVERIFY(GlobalConstant::myDialogWin);
        // A viewer still goes with the dialog when the dialog itself is closed.
        m_app->click(row->bnChosen);
        viewer = qobject_cast<PictureShowWin*>(layer->childAt(0));
        QVERIFY(viewer);
        GlobalConstant::myDialogWin->Dispose();
        m_app->clock().advance(DialogServiceWin::CLOSE_MS + 2 * ManualScheduler::FRAME_MS);
        QVERIFY(!GlobalConstant::myDialogWin);
        QVERIFY(!viewer || viewer->isReleased());
        QCOMPARE(layer->numChildren(), 0);
    }

    // A long dialog keeps only the rows near the visible part drawn: the far ones sleep, keeping
    // their place, and are as they were when the column comes back to them.
    void farRowsSleep()
    {
        startDemo();
        DialogServiceWin* win = openDialog(LongDialog);
        pullDown(win);
        pullDown(win);
        QCOMPARE(win->rows().size(), 48);
        const QList<DialogItem*> rows = win->rows();
        auto awake = [&] {
            QList<bool> out;
            for (const DialogItem* row : rows)
                out.append(!row->isAsleep());
            return out;
        };
        auto captions = [&] {
            QStringList out;
            for (const DialogItem* row : rows)
                out.append(row->isAsleep() ? QString() : row->txtDateTime->text());
            return out;
        };
        const QList<double> ys = ysOf(rows);
        const double band = win->mContentMask->rectHeight();
        // The pulls left the oldest in view: the newest rows, well below, sleep.
        win->mContainer->setY(win->mContentMask->y());
        emit m_app->window().afterAnimating(); // a frame's before-frame step
        QVERIFY(!rows.first()->isAsleep());
        QVERIFY(rows.last()->isAsleep());
        QVERIFY(rows.last()->y() + win->mContainer->y() > (1 + DialogServiceWin::SLEEP_MASKS) * band);
        QVERIFY(!rows.last()->txtDateTime && !rows.last()->hasBubble());
        const QStringList oldestCaptions = captions();
        // Scrolled to the newest: they wake as they were, and the oldest sleep.
        win->mContainer->setY(win->mContentMask->y() + win->mContentMask->rectHeight() - win->mContainer->height());
        emit m_app->window().afterAnimating();
        QVERIFY(!rows.last()->isAsleep());
        QVERIFY(rows.first()->isAsleep());
        QCOMPARE(rows.last()->caption(), rows.last()->txtDateTime->text());
        QVERIFY(rows.last()->hasBubble());
        QCOMPARE(ysOf(rows), ys);
        // Back at the top: the oldest awake again, with the same texts, in the same places.
        win->mContainer->setY(win->mContentMask->y());
        emit m_app->window().afterAnimating();
        QVERIFY(!rows.first()->isAsleep());
        QVERIFY(awake().count(true) < rows.size() / 2);
        const QStringList again = captions();
        for (qsizetype i = 0; i < rows.size(); ++i)
            if (!again[i].isEmpty() && !oldestCaptions[i].isEmpty())
                QCOMPARE(again[i], oldestCaptions[i]);
        QCOMPARE(again.first(), oldestCaptions.first());
        QCOMPARE(ysOf(rows), ys);
    }

    // A picture bubble shows its picture fitted in 160 × 120 and holds no more pixels than
    // it shows: a long dialog would otherwise keep every picture whole.
    void pictureBubbleHoldsWhatItShows_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSizeF>("shown");
        QTest::newRow("wider than tall") << QSize(1600, 1200) << QSizeF(160, 120);
        QTest::newRow("taller than wide") << QSize(900, 1200) << QSizeF(90, 120);
        QTest::newRow("a panorama") << QSize(2000, 500) << QSizeF(160, 40);
    }
    void pictureBubbleHoldsWhatItShows()
    {
        QFETCH(QSize, picture);
        QFETCH(QSizeF, shown);
        startDemo();
        DialogServiceWin* win = openDialog(NoMessages);
        QTemporaryDir dir;
        const QString file = dir.filePath("photo.jpg");
        QImage photo(picture, QImage::Format_RGB32);
        photo.fill(QColor(0x3a, 0x7b, 0xd5));
        QVERIFY(photo.save(file, "JPEG"));
        win->getMediaData(file);
        QVERIFY(AppFixture::waitFor([&] { return win->rows().size() == 1; }));
        DialogItem* row = win->rows().first();
        QVERIFY(AppFixture::waitFor([&] { return row->mPicture->isReady(); }));
        m_app->clock().advance(ManualScheduler::FRAME_MS);
        QCOMPARE(QSizeF(row->mPicture->width(), row->mPicture->height()), shown);
        // At one screen pixel a unit, as many pixels as it shows.
        QCOMPARE(row->mPicture->naturalSize(), shown.toSize());
    }

    // README pictures: a conversation of all three kinds, and the recording indicator.
    // The pictures of the README: at 720 × 1280, and the dialog on a phone of 1080 × 1920
    // pixels at ratio 3 (360 × 640 points).
    void screenshots_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("ratio");
        QTest::newRow("720x1280") << QSize(720, 1280) << 1;
        QTest::newRow("1080x1920 pixels at ratio 3") << QSize(360, 640) << 3;
    }
    void screenshots()
    {
        QFETCH(QSize, screen);
        QFETCH(int, ratio);
        if (!startDemoOn(screen, ratio))
            QSKIP("no screen with this device-pixel ratio on this platform");
        // As opened from the consultation tab, whose title the header keeps.
        GlobalConstant::myHeaderWin->setTitle(QStringLiteral("回复咨询"));
        DialogServiceWin* win = openDialog(LongDialog);
        QVERIFY(AppFixture::waitFor([&] {
            for (DialogItem* row : win->rows())
                if (row->mPicture && !row->mPicture->isReady())
                    return false;
            return true;
        }));
        m_app->clock().advance(500);
        if (ratio == 3) {
            m_app->saveScreenshot(QStringLiteral("dialog-dpr3.png"));
            return;
        }
        m_app->saveScreenshot(QStringLiteral("dialog.png"));
        m_app->click(win->mDialogFooter->mDialogFooterText.mBnOthers);
        m_app->clock().advance(3 * (DialogFooter::SWITCH_MS + ManualScheduler::FRAME_MS));
        m_app->saveScreenshot(QStringLiteral("dialog-tools.png"));
        m_app->click(win->mDialogFooter->mDialogFooterOthers.mBnVoice);
        m_app->clock().advance(3 * (DialogFooter::SWITCH_MS + ManualScheduler::FRAME_MS));
        Frames* button = win->mDialogFooter->mDialogFooterVoice.mBnVoiceRecord;
        const QPointF onButton = button->mapToScreen(button->localBounds().center());
        m_app->press(onButton);
        m_app->clock().advance(800);
        m_app->saveScreenshot(QStringLiteral("dialog-recording.png"));
        m_app->release(onButton);
        QCOMPARE(toastText(), VoiceRecorder::TOO_SHORT);
    }

    // The layout on a 720 × 1280 phone and a 1080 × 1920 one at ratio 3: the
    // footer at the screen's bottom, the newest bubble above it.
    void layoutOnScreens_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("ratio");
        QTest::newRow("720x1280") << QSize(720, 1280) << 1;
        QTest::newRow("1080x1920 at ratio 3") << QSize(1080, 1920) << 3;
    }
    void layoutOnScreens()
    {
        QFETCH(QSize, screen);
        QFETCH(int, ratio);
        if (!startDemoOn(screen, ratio))
            QSKIP("no screen with this device-pixel ratio on this platform");
        DialogServiceWin* win = openDialog(LongDialog);
        QCOMPARE(m_app->window().devicePixelRatio(), double(ratio));
        const double footerTop = win->mDialogFooter->mapToScreen(QPointF(0, 0)).y();
        const double scale = screen.width() / 720.0;
        QVERIFY(qAbs(footerTop - (screen.height() - DialogFooter::FOOTER_H * scale)) < 1);
        DialogItem* newest = win->rows().last();
        const double newestBottom = newest->mapToScreen(QPointF(0, newest->height())).y();
        QVERIFY(newestBottom <= footerTop);
        QVERIFY(win->mDialogBackground->mapToScreen(QPointF(0, win->mDialogBackground->rectHeight())).y() >=
                screen.height());
    }

    // Every request of the dialog through the fault table.
    void faults_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("poll");
        QTest::addColumn<Fault>("fault");
        for (const auto& [script, poll] : {std::pair{HistoryScript, false},
                                           {HistoryScript, true},
                                           {TextScript, false},
                                           {VoiceScript, false},
                                           {PictureScript, false}})
            for (Fault fault : FaultTable::all())
                QTest::addRow("%s%s, %s", qPrintable(script), poll ? " (poll)" : "", FaultTable::name(fault))
                    << script << poll << fault;
    }
    void faults()
    {
        QFETCH(QString, script);
        QFETCH(bool, poll);
        QFETCH(Fault, fault);
        m_devices->setEncodedSize(3000);
        m_app = std::make_unique<AppFixture>();
        m_scripted = std::make_unique<ScriptedHttpServer>();
        GlobalConstant::configure(m_scripted->baseUrl(), m_scripted->baseUrl(), m_scripted->baseUrl());
        GlobalConstant::myDoctorID = QStringLiteral("42");
        const QString base = QStringLiteral("/quorina/");
        const QByteArray firstPage = page({message(2, true, 1, "好的", "2026-12-23 08:10:00"),
                                           message(1, false, 1, "医生您好", "2026-12-23 08:00:00")});
        const QByteArray withNew = page({message(3, false, 1, "血压正常了", "2026-12-23 09:00:00")});
        const QByteArray stored = json({{"result", 1}, {"msg", ""}, {"id", "9"}, {"url", ""}});
        m_scripted->json(base + HistoryScript, firstPage);
        for (const QString& s : {TextScript, VoiceScript, PictureScript})
            m_scripted->json(base + s, stored);
        buildFrame();

        FaultScreen screen;
        screen.script = base + script;
        screen.goodReply = stored;
        QPointer<DialogServiceWin> win;
        const auto historyAsked = [this, base] { return m_scripted->arrivals(base + HistoryScript); };
        // The poll's next turn: time runs a second at a time until it asks, so no time-out overtakes the answer.
        const auto nextTurn = [this, historyAsked] {
            const int asked = historyAsked();
            for (int s = 0; s <= DialogServiceWin::AUTO_LOAD_MS / 1000 && historyAsked() == asked; ++s) {
                m_app->clock().advance(1000);
                AppFixture::waitFor([&] { return historyAsked() > asked; }, 50);
            }
        };
        const auto open = [&] {
            win = new DialogServiceWin(QStringLiteral("7"));
            GlobalConstant::mySecondWin->openWin(win);
        };
        screen.ready = [&] { return win && !win->isReleased() && GlobalConstant::myDialogWin == win; };
        const auto hasId = [&](const QString& id) {
            int n = 0;
            for (DialogItem* row : win->rows())
                n += row->myItemID() == id;
            return n;
        };
        if (script == HistoryScript && !poll) {
            screen.address = &GlobalConstant::nDialogListURL;
            screen.goodReply = firstPage;
            screen.send = open;
            // The poll's turn asks for the first page again.
            screen.retry = nextTurn;
            screen.recovered = [&] { return win && hasId("1") == 1 && hasId("2") == 1; };
        } else {
            open();
            QVERIFY(AppFixture::waitFor([&] { return win->rows().size() == 2; }));
            m_app->clock().advance(SecondLayerWin::OPEN_MS + 3 * DialogFooter::SWITCH_MS + 50);
        }
        if (poll) {
            screen.address = &GlobalConstant::nDialogListURL;
            screen.goodReply = withNew;
            screen.send = nextTurn;
            screen.recovered = [&] { return win && hasId("3") == 1; };
        } else if (script == TextScript) {
            const QString typed = QStringLiteral("明天上午复查");
            TextEntry* input = win->mDialogFooter->mDialogFooterText.txtDialog;
            input->setText(typed);
            screen.address = &GlobalConstant::nMessageTextSaveURL;
            screen.send = [&, typed] {
                TextEntry* field = win->mDialogFooter->mDialogFooterText.txtDialog;
                if (field->text().isEmpty())
                    field->setText(typed); // typed again after the refused one was deleted
                m_app->click(win->mDialogFooter->mDialogFooterText.mDialogTextSend);
            };
            const auto unsent = [&]() -> DialogItem* {
                for (DialogItem* row : win->rows())
                    if (row->isUnsent())
                        return row;
                return nullptr;
            };
            // A failed text leaves the input for an unsent bubble that holds it.
            screen.typed = [&, unsent] {
                if (!win)
                    return QString();
                DialogItem* row = unsent();
                return row ? row->myContent() : win->mDialogFooter->mDialogFooterText.txtDialog->text();
            };
            screen.ready = [&, unsent] {
                return win && (unsent() || win->mDialogFooter->mDialogFooterText.mDialogTextSend->isActive());
            };
            // The bubble sends it again; one refused for good is deleted and the text sent anew.
            screen.retry = [&, unsent] {
                DialogItem* row = unsent();
                if (!row)
                    return screen.send();
                const bool deletes = row->offersDelete();
                m_app->click(row->bnChosen);
                if (deletes)
                    screen.send();
            };
            screen.recovered = [&, unsent] {
                return win && win->mDialogFooter->mDialogFooterText.txtDialog->text().isEmpty() && !unsent();
            };
        } else if (script == VoiceScript) {
            toVoiceMode(win);
            screen.address = &GlobalConstant::nMessageVoiceSaveURL;
            screen.send = [&] {
                Frames* button = win->mDialogFooter->mDialogFooterVoice.mBnVoiceRecord;
                const QPointF at = button->mapToScreen(button->localBounds().center());
                m_app->press(at);
                m_app->clock().advance(1500);
                m_app->release(at);
                m_app->clock().advance(FixedSizeMp3Encoder::DEFAULT_DELAY_MS);
            };
            const auto unsent = [&]() -> DialogItem* {
                for (DialogItem* row : win->rows())
                    if (row->isUnsent())
                        return row;
                return nullptr;
            };
            // A failed upload keeps its recording in a bubble that sends it again.
            screen.ready = [&, unsent] { return win && (unsent() || FaultTable::reachesSuccess(fault)); };
            // One refused for good is deleted and recorded anew.
            screen.retry = [&, unsent] {
                DialogItem* row = unsent();
                if (!row)
                    return;
                const bool deletes = row->offersDelete();
                m_app->click(row->bnChosen);
                if (deletes)
                    screen.send();
            };
            const int askedBefore = historyAsked();
            screen.recovered = [&, unsent, askedBefore, historyAsked] {
                return win && !unsent() && historyAsked() > askedBefore;
            };
        } else if (script == PictureScript) {
            screen.address = &GlobalConstant::nMessagePictureSaveURL;
            auto dir = std::make_shared<QTemporaryDir>();
            const QString file = dir->filePath("photo.jpg");
            QImage photo(400, 300, QImage::Format_RGB32);
            photo.fill(Qt::darkCyan);
            QVERIFY(photo.save(file, "JPEG"));
            // The upload goes once the picture is decoded off the interface thread.
            screen.send = [&, file, dir] {
                win->getMediaData(file);
                AppFixture::waitFor([] { return GetNetData::liveCount() > 0; });
            };
            const int askedBefore = historyAsked();
            screen.recovered = [&, askedBefore, historyAsked] { return historyAsked() > askedBefore; };
        }
        FaultCheck(*m_app, *m_scripted).run(fault, screen);
    }

private:
    // The server's clock stands a minute behind the phone's unless a test sets it.
    void startDemo(QSize screen = QSize(720, 1280), const QDateTime& serverNow = PhoneStart.addSecs(-60),
                   QScreen* display = nullptr)
    {
        m_app = std::make_unique<AppFixture>(screen, display);
        QString error;
        m_server = startDemoSession(&error, serverNow);
        QVERIFY2(m_server, qPrintable(error));
        buildFrame();
    }

    // Starts the demo on a screen of `size` at `ratio`; false when the platform has none of that ratio.
    bool startDemoOn(QSize size, int ratio)
    {
        QScreen* display = OffscreenScreens::withRatio(ratio);
        if (!display)
            return false;
        startDemo(size, PhoneStart.addSecs(-60), display);
        return true;
    }

    // Main form and topmost layer as in the running application. The form is reached through
    // GlobalConstant from then on, and cleanup() removes it there.
    void buildFrame()
    {
        auto* form = new MainForm();
        form->initMainForm();
        form->setX(0);
        new TopmostMc();
    }

    // Opens the dialog as the consultation list does and waits for its first page.
    DialogServiceWin* openDialog(const QString& uid)
    {
        auto* win = new DialogServiceWin(uid);
        GlobalConstant::mySecondWin->openWin(win);
        // The first page arrives before the clock moves, so the opening time cannot run it into
        // its time-out. The second wait takes in whatever the clock step has set off.
        AppFixture::settled();
        m_app->clock().advance(SecondLayerWin::OPEN_MS + 3 * DialogFooter::SWITCH_MS + 2 * ManualScheduler::FRAME_MS);
        AppFixture::settled();
        return win;
    }

    // Scrolls to the top, drags the column down past it and lets go: the pull for older messages.
    void pullDown(DialogServiceWin* win)
    {
        // From any other position the drag would first scroll through the column and might not get
        // past its top.
        win->mContainer->setY(win->mContentMask->y());
        const QPointF start = win->mContentMask->mapToScreen(QPointF(360, 200));
        // The drag is 40 layout units a step, scaled to pixels, so ten steps pull 400 units down
        // on every screen.
        const double step = 40 * GlobalConstant::myScale;
        m_app->press(start);
        // A frame passes before each move, so the list sees a steady drag and not a single jump.
        for (int i = 1; i <= 10; ++i) {
            m_app->clock().advance(ManualScheduler::FRAME_MS);
            m_app->move(start + QPointF(0, i * step));
        }
        m_app->clock().advance(ManualScheduler::FRAME_MS);
        m_app->release(start + QPointF(0, 10 * step));
        // The answer is awaited before the clock runs the column's way back, and once more after
        // it.
        AppFixture::settled();
        m_app->clock().advance(EasingAction::BOUNCE_MS + ManualScheduler::FRAME_MS);
        AppFixture::settled();
    }

    // Runs the clock in small steps until a voice upload has reached the server
    // (encoding ends on a worker thread or on the clock), so no time-out overtakes it.
    void driveUntilUploaded()
    {
        // Gives up after 100 steps, which is 10 s on the manual clock, without failing; the
        // callers count the uploads themselves.
        for (int i = 0; i < 100 && requestsFor(*m_server, VoiceScript).isEmpty(); ++i) {
            m_app->clock().advance(100);
            AppFixture::waitFor([&] { return !requestsFor(*m_server, VoiceScript).isEmpty(); }, 100);
        }
    }

    // Replaces the whole input and taps send. It does not wait for the answer, so the caller has
    // to.
    void typeAndSend(DialogServiceWin* win, const QString& text)
    {
        DialogFooter::TextPanel& panel = win->mDialogFooter->mDialogFooterText;
        panel.txtDialog->setText(text);
        m_app->click(panel.mDialogTextSend);
    }

    // Presses Tab until `area` holds the keyboard focus; false when a round passed without it.
    bool tabTo(const TouchArea* area)
    {
        KeyboardNavigator* keys = KeyboardNavigator::instance();
        for (qsizetype i = keys->controls().size(); i >= 0 && keys->focusedNode() != area; --i)
            QTest::keyClick(&m_app->window(), Qt::Key_Tab);
        return keys->focusedNode() == area;
    }

    // Sends the press or release a held key repeats.
    void sendRepeat(QEvent::Type type, Qt::Key key)
    {
        QKeyEvent repeat(type, key, Qt::NoModifier, QString(), /*autorep=*/true);
        QCoreApplication::sendEvent(&m_app->window(), &repeat);
    }

    void toVoiceMode(DialogServiceWin* win)
    {
        m_app->click(win->mDialogFooter->mDialogFooterText.mBnVoice);
        // The record button can be pressed only when all three steps are over and its panel is in
        // place.
        m_app->clock().advance(3 * (DialogFooter::SWITCH_MS + ManualScheduler::FRAME_MS));
    }

    // Counts the text bubbles with exactly this content, so a message shown twice gives 2 where a
    // plain search would miss it.
    static int countText(DialogServiceWin* win, const QString& text)
    {
        int n = 0;
        for (DialogItem* row : win->rows())
            n += row->myType() == DialogItem::TEXT && row->myContent() == text;
        return n;
    }

    std::unique_ptr<FakeVoiceDevices> m_devices;
    std::unique_ptr<FakeSoftKeyboard> m_keyboard;
    ServiceSlot<VoiceDevices>::Installed m_devicesInstalled;
    ServiceSlot<SoftKeyboard>::Installed m_keyboardInstalled;
    std::unique_ptr<AppFixture> m_app;
    std::unique_ptr<DataServerProcess> m_server;
    std::unique_ptr<ScriptedHttpServer> m_scripted;
};

// The class with Q_OBJECT stands in a source file, so its generated code has to be included here,
// after the class.
QTEST_MAIN(TestDialog)
#include "tst_dialog.moc"
