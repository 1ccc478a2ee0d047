/*
 * Drives the booking detail window, its symptom and memo sub-screens and the picture viewer with
 * simulated clicks, then checks what they show and what they send. A test scripts its replies
 * first and opens the window afterwards, because the windows request their data on their own once
 * they are created. Replies come in through the event loop and are awaited with settled() or
 * waitFor(), while slides end when the test advances the app's clock. Open windows are found
 * through the shared GlobalConstant pointers and the child lists of the layers. The memo round
 * trip and the last test talk to a data server process instead of the scripted server.
 */
#include "AppFixture.h"
#include "DataServerProcess.h"
#include "DemoSession.h"
#include "ScriptedHttpServer.h"

#include "display/Label.h"
#include "display/Picture.h"
#include "display/Rect.h"
#include "display/TextEntry.h"
#include "display/TouchArea.h"
#include "main/BackKeyRules.h"
#include "main/MainForm.h"
#include "main/item/PictureShowWin.h"
#include "static/CommonInfoBall.h"
#include "static/GlobalConstant.h"
#include "static/net/BookingEndpoints.h"
#include "static/net/Endpoints.h"
#include "win/BrowserWin.h"
#include "win/HeaderWin.h"
#include "win/secondWin/EditBookingWin.h"
#include "win/secondWin/SecondLayerWin.h"
#include "win/thirdWin/PreDiagnosisMemo.h"
#include "win/thirdWin/SymptomDescWin.h"
#include "win/thirdWin/ThirdLayerWin.h"
#include "win/topmostWin/TopmostMc.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickItem>
#include <QUrlQuery>
#include <QtTest>

#include <memory>

namespace {

// These paths serve twice: to script an answer and to pick that script's requests out of the
// server's record, so a changed path has to change here for both.
const QString Detail = QStringLiteral("/quorina/booking_detail.php");
const QString Description = QStringLiteral("/quorina/booking_description.php");
const QString Backup = QStringLiteral("/quorina/doctor_booking_backup.php");
const QString SaveBackup = QStringLiteral("/quorina/save_booking_backup.php");
constexpr int SLIDE_MS = 220; // a 0.2 s slide and the frame it ends on

// The output is UTF-8, so the Chinese literals in the scripted replies reach the app as a server
// would send them.
QByteArray json(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Reads the body as a URL-encoded form. A missing field and an empty one both come back as an
// empty string, so a test that must tell them apart needs more than this. Percent codes are
// decoded, but a plus sign stays a plus sign.
QString fieldOf(const ScriptedHttpServer::Request& request, const QString& name)
{
    return QUrlQuery(QString::fromUtf8(request.body)).queryItemValue(name, QUrl::FullyDecoded);
}

// The result is a copy taken at the moment of the call, so it does not grow with later requests.
// An empty list is how the tests prove that a click sent nothing.
QList<ScriptedHttpServer::Request> requestsFor(const ScriptedHttpServer& server, const QString& path)
{
    QList<ScriptedHttpServer::Request> found;
    for (const ScriptedHttpServer::Request& request : server.received())
        if (request.path() == path)
            found.append(request);
    return found;
}

} // namespace

// The scripted server lives as long as the test object, while the app is built anew for each data
// row. State that must not pass from one row to the next is therefore reset in init() and
// cleanup().
class TestBookingDetail : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before every data row, not just once per test function. The addresses and
    // the doctor must be in place before a test creates a window, since the window's request is
    // built from them.
    void init()
    {
        m_app = std::make_unique<AppFixture>(QSize(720, 1280));
        // All bases point at the same scripted server, so a request arrives there whichever base
        // its address is built from.
        GlobalConstant::configure(m_scripted.baseUrl(), m_scripted.baseUrl(), m_scripted.baseUrl());
        // No sign-in takes place against the scripted server, so the doctor is set directly.
        GlobalConstant::myDoctorID = QStringLiteral("7");
        // The server outlives the row. Requests recorded earlier would spoil checks such as
        // "exactly one detail request was sent".
        m_scripted.clear();
        auto* form = new MainForm();
        form->initMainForm();
        form->setX(0);
        new TopmostMc();
    }

    // Requests must have ended before the app is torn down. The app goes before the data server
    // process, so nothing in it is left talking to a server that has gone.
    void cleanup()
    {
        QVERIFY(AppFixture::settled());
        // The factory is static, and the lambda that chatNeedsAPatient() stores in it refers to a
        // list local to that test. Left in place, it would reach into a dead stack frame on the
        // next call.
        EditBookingWin::makePatientDialog = {};
        m_app.reset();
        m_server.reset();
    }

    void detailFields_data()
    {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<QStringList>("texts"); // day, time, duration, price, remark, patient
        QTest::addColumn<bool>("pending");
        QTest::addColumn<bool>("executed");

        // The base reply that the next rows copy and alter. "2015-06-01 09:30" is split at the
        // blank into day and time, the number 30 becomes "30分钟", and the price text "50.00" keeps
        // both decimals before its unit.
        const QJsonObject full{{"result", 1},
                               {"uid", 88},
                               {"did", 7},
                               {"statuscode", 1},
                               {"datetime", "2015-06-01 09:30"},
                               {"endtime", "2015-06-01 10:00"},
                               {"duration", 30},
                               {"price", "50.00"},
                               {"remark", "视频问诊"},
                               {"username", "王小梅"}};
        QTest::newRow("pending, price as received")
            << full << QStringList{"2015-06-01", "09:30", "30分钟", "50.00元", "视频问诊", "王小梅"} << true << false;
        // The state counts the same as text "2" or as a number. A numeric price is written in its
        // shortest form, so 50.5 gives "50.5元" and is not padded to two decimals.
        QJsonObject executed = full;
        executed["statuscode"] = "2";
        executed["price"] = 50.5;
        QTest::newRow("executed given as text, price a number")
            << executed << QStringList{"2015-06-01", "09:30", "30分钟", "50.5元", "视频问诊", "王小梅"} << false
            << true;
        // A state of 0 lights neither mark. Without a blank to split at, the whole datetime is
        // taken as the day and the time stays empty.
        QJsonObject noState = full;
        noState["statuscode"] = 0;
        noState["datetime"] = "2015-06-01";
        QTest::newRow("state 0, no blank: day only")
            << noState << QStringList{"2015-06-01", "", "30分钟", "50.00元", "视频问诊", "王小梅"} << false << false;
        // Values of an unusable type give an empty field without its unit, so no bare "分钟" or "元"
        // appears. The types are judged per field: the number 5 is accepted as a user name, yet
        // the number 20150601 is not accepted as a date.
        const QJsonObject wrongTypes{{"result", 1},
                                     {"statuscode", QJsonObject()},
                                     {"datetime", 20150601},
                                     {"duration", QJsonArray()},
                                     {"price", QJsonObject()},
                                     {"username", 5}};
        QTest::newRow("members of the wrong type")
            << wrongTypes << QStringList{"", "", "", "", "", "5"} << false << false;
    }

    void detailFields()
    {
        QFETCH(QJsonObject, reply);
        QFETCH(QStringList, texts);
        QFETCH(bool, pending);
        QFETCH(bool, executed);
        m_scripted.json(Detail, json(reply));
        EditBookingWin* detail = openDetail(57);
        // Nothing stands in the fields before the booking has come.
        QCOMPARE(detail->dayTxt->text(), QString());
        QVERIFY(AppFixture::settled());

        // The order must match the texts column, as the two lists are compared position by
        // position.
        const QList<Label*> fields{detail->dayTxt,   detail->timeTxt,   detail->durationTxt,
                                   detail->priceTxt, detail->remarkTxt, detail->userNameTxt};
        QStringList shown;
        for (const Label* field : fields)
            shown.append(field->text());
        QCOMPARE(shown, texts);
        // The two marks stay in the window and are switched by alpha. Checking both catches a row
        // that lights the right mark but leaves the other one on.
        QCOMPARE(detail->pending->alpha(), pending ? 1.0 : 0.0);
        QCOMPARE(detail->executed->alpha(), executed ? 1.0 : 0.0);
        const auto sent = requestsFor(m_scripted, Detail);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(fieldOf(sent.first(), "oid"), QStringLiteral("57"));
    }

    // A server error with an HTML body must neither close the window nor fill it with half a
    // booking: the fields, the mark and the patient id stay as they were before the request.
    void failedDetailKeepsTheWindow()
    {
        ScriptedHttpServer::Answer answer;
        answer.status = 500;
        answer.body = "<html>500</html>";
        m_scripted.script(Detail, answer);
        EditBookingWin* detail = openDetail(57);
        QVERIFY(AppFixture::settled());
        // The condition is never true, so this is a plain 50 ms wait that keeps the event loop
        // running. It gives a late reaction to the failure time to show before the checks.
        AppFixture::waitFor([] { return false; }, 50);
        QCOMPARE(GlobalConstant::mySecondWin->numChildren(), 1);
        QCOMPARE(detail->dayTxt->text(), QString());
        QCOMPARE(detail->pending->alpha(), 0.0);
        QCOMPARE(detail->uid(), QString());
    }

    // Covers a reply that comes in after its window has closed. It must not bring the window back,
    // touch it or keep it from being deleted.
    void closedDetailDropsItsReply()
    {
        ScriptedHttpServer::Answer held;
        held.body = json({{"result", 1}, {"datetime", "2015-06-01 09:30"}});
        // A delay of -1 holds the answer back until releaseHeld(), so the test decides that the
        // window closes first.
        held.delayMs = -1;
        m_scripted.script(Detail, held);
        // The window is deleted during this test. The QPointer then turns null, where a plain
        // pointer would dangle.
        QPointer<EditBookingWin> detail = openDetail(57);
        // The request has to reach the server before the window closes. Otherwise there might be
        // no reply on its way and the test would prove nothing.
        QVERIFY(AppFixture::waitFor([&] { return m_scripted.received().size() == 1; }));
        GlobalConstant::mySecondWin->clearWin(detail);
        m_app->clock().advance(SLIDE_MS);
        QVERIFY(GlobalConstant::myEditBookingWin.isNull());
        m_scripted.releaseHeld();
        QVERIFY(AppFixture::settled());
        // Deferred deletions are carried out here, so the null check below looks at the final
        // state and not at an object still queued for deletion.
        AppFixture::flushDeletes();
        QVERIFY(detail.isNull());
    }

    // The id counts whether it comes as the number 88 or the text "88". An empty id, an object in
    // its place or a missing dialog factory must each leave the button without effect.
    void chatNeedsAPatient_data()
    {
        QTest::addColumn<QJsonValue>("uid");
        QTest::addColumn<bool>("withDialog");
        QTest::addColumn<QString>("opened");
        QTest::newRow("patient known") << QJsonValue(88) << true << "88";
        QTest::newRow("patient as text") << QJsonValue("88") << true << "88";
        QTest::newRow("no patient") << QJsonValue("") << true << "";
        QTest::newRow("patient of the wrong type") << QJsonValue(QJsonObject()) << true << "";
        QTest::newRow("no chat window yet") << QJsonValue(88) << false << "";
    }

    void chatNeedsAPatient()
    {
        QFETCH(QJsonValue, uid);
        QFETCH(bool, withDialog);
        QFETCH(QString, opened);
        QStringList dialogs;
        // The substitute dialog is a bare Node. The list notes the patient of each call, so its
        // length also tells how many dialogs were made. Without the factory, makePatientDialog
        // stays empty, as cleanup() leaves it.
        if (withDialog)
            EditBookingWin::makePatientDialog = [&dialogs](const QString& patient) {
                dialogs.append(patient);
                return new Node();
            };
        m_scripted.json(Detail, json({{"result", 1}, {"uid", uid}}));
        EditBookingWin* detail = openDetail(57);
        // Before the reply nobody is known: the button is inert.
        m_app->click(detail->sendInfoBn);
        QVERIFY(dialogs.isEmpty());
        QVERIFY(AppFixture::settled());
        AppFixture::waitFor([] { return false; }, 50);

        m_app->click(detail->sendInfoBn);
        // The second click must not open a second chat: the list is expected to hold a single
        // entry.
        m_app->click(detail->sendInfoBn);
        QCOMPARE(dialogs, opened.isEmpty() ? QStringList() : QStringList{opened});
        // The parent of the button is at full alpha only when a click can open something. A known
        // patient is not enough if the dialog factory is missing.
        QCOMPARE(detail->sendInfoBn->parentNode()->alpha() == 1.0, !opened.isEmpty());
        // The chat joins the detail in the second layer, which makes two children, and does not
        // replace it.
        QCOMPARE(GlobalConstant::mySecondWin->numChildren(), opened.isEmpty() ? 1 : 2);
    }

    // The history page of the booking's patient, the id percent-encoded; with nobody known the button is inert.
    void notesOpenThePatientsHistory_data()
    {
        QTest::addColumn<QJsonValue>("uid");
        QTest::addColumn<QString>("query"); // empty: nothing opens
        QTest::newRow("patient") << QJsonValue(88) << "?uid=88";
        // Each reserved character is encoded: the blank as %20, & as %26, = as %3D, / as %2F and #
        // as %23. Left raw, the & would start a second parameter and the # would cut the query
        // short.
        QTest::newRow("id needing encoding") << QJsonValue("8 8&x=1/#") << "?uid=8%208%26x%3D1%2F%23";
        QTest::newRow("no patient") << QJsonValue("") << "";
    }

    void notesOpenThePatientsHistory()
    {
        QFETCH(QJsonValue, uid);
        QFETCH(QString, query);
        m_scripted.json(Detail, json({{"result", 1}, {"uid", uid}}));
        EditBookingWin* detail = openDetail(57);
        QVERIFY(AppFixture::settled());
        m_app->click(detail->notesBn);
        BrowserWin* browser = GlobalConstant::myBrowserWin;
        QCOMPARE(detail->notesBn->parentNode()->alpha() == 1.0, !query.isEmpty());
        if (query.isEmpty()) {
            QVERIFY(!browser);
            return;
        }
        QVERIFY(browser);
        // QCOMPARE needs the same type on both sides, hence the cast to Node*. The page belongs to
        // the topmost layer, above the detail it was opened from.
        QCOMPARE(browser->parentNode(), static_cast<Node*>(GlobalConstant::myTopmostMc.data()));
        QCOMPARE(browser->myURL, GlobalConstant::nUserHistory + query);
        // The comparison before this one uses the same constant on both sides and would pass for
        // any address. This line pins the page itself.
        QVERIFY(GlobalConstant::nUserHistory.endsWith(QStringLiteral("/quorina/html/version.php")));
        QVERIFY(browser->myControl);
    }

    // One sub-screen at a time may stand in the third layer. The first click wins, and further
    // clicks on either button are ignored until that screen has gone.
    void subScreensOpenOneAtATime()
    {
        m_scripted.json(Detail, json({{"result", 1}}));
        m_scripted.json(Description, json({{"result", 1}, {"content", "头晕"}}));
        m_scripted.json(Backup, json({{"result", 1}, {"content", "备忘"}}));
        EditBookingWin* detail = openDetail(57);
        QVERIFY(AppFixture::settled());
        ThirdLayerWin* third = GlobalConstant::myThirdWin;

        m_app->click(detail->diseaseBn);
        m_app->click(detail->diseaseBn);
        m_app->click(detail->memoBn);
        QCOMPARE(third->numChildren(), 1);
        // The cast proves which screen won: the symptoms, clicked first, and not the memo.
        auto* symptoms = qobject_cast<SymptomDescWin*>(third->childAt(0));
        QVERIFY(symptoms);
        QCOMPARE(symptoms->oid(), 57);
        QCOMPARE(symptoms->x(), 0.0);
        QVERIFY(AppFixture::settled());

        // Still inert while the symptoms slide out; open again once they are gone.
        m_app->click(symptoms->backBn);
        // The layer still holds one child here because the closing symptoms are counted until
        // their slide ends. The count drops to 0 after SLIDE_MS, and the next click on the memo
        // button works.
        m_app->click(detail->memoBn);
        QCOMPARE(third->numChildren(), 1);
        m_app->clock().advance(SLIDE_MS);
        QCOMPARE(third->numChildren(), 0);
        m_app->click(detail->memoBn);
        QCOMPARE(third->numChildren(), 1);
        QVERIFY(qobject_cast<PreDiagnosisMemo*>(third->childAt(0)));
    }

    void thumbnailsInARow()
    {
        QJsonArray pictures;
        // The pictures get ids 40 to 42 and addresses ending in /p0.jpg to /p2.jpg. No image is
        // scripted for them, so the layout is checked without picture data.
        for (int i = 0; i < 3; ++i)
            pictures.append(QJsonObject{{"url", m_scripted.url(QStringLiteral("/p%1.jpg").arg(i))}, {"pid", 40 + i}});
        m_scripted.json(Description, json({{"result", 1}, {"content", "活动后胸闷气短"}, {"picturelist", pictures}}));
        // The window places itself in the third layer when it is created; no openWin() call is
        // needed as for the detail.
        auto* symptoms = new SymptomDescWin(57);
        QVERIFY(AppFixture::settled());

        QCOMPARE(symptoms->contentTxt->text(), QStringLiteral("活动后胸闷气短"));
        const QList<Node*> thumbs = symptoms->mPictureList->children();
        QCOMPARE(thumbs.size(), 3);
        for (int i = 0; i < 3; ++i) {
            // Thumbnails start 100 apart and are 95 wide, which leaves a gap of 5: the three stand
            // at 0, 100 and 200.
            QCOMPARE(thumbs.at(i)->x(), 100.0 * i);
            QCOMPARE(thumbs.at(i)->y(), 0.0);
            QCOMPARE(thumbs.at(i)->width(), 95.0);
            QCOMPARE(thumbs.at(i)->height(), 95.0);
        }
        QCOMPARE(symptoms->pictureUrls().size(), 3);
        QCOMPARE(symptoms->pictureUrls().at(2), m_scripted.url("/p2.jpg"));
        QCOMPARE(symptoms->pictureIds(), QStringList({"40", "41", "42"}));
        QCOMPARE(fieldOf(requestsFor(m_scripted, Description).first(), "oid"), QStringLiteral("57"));

        // The third thumbnail opens the viewer on the third of the description's pictures.
        const QPointF third = thumbs.at(2)->mapToScreen(thumbs.at(2)->localBounds().center());
        m_app->press(third);
        m_app->clock().advance(50);
        m_app->release(third);
        ThirdLayerWin* layer = GlobalConstant::myThirdWin;
        // The viewer lies above the symptoms, which stay open beneath it as child 0.
        QCOMPARE(layer->numChildren(), 2);
        auto* viewer = qobject_cast<PictureShowWin*>(layer->childAt(1));
        QVERIFY(viewer);
        QCOMPARE(viewer->index(), 2);
        // The viewer takes its pictures from this shared array, so index 2 is right only if the
        // array holds the description's addresses in the same order.
        QCOMPARE(GlobalConstant::myPictureArray, symptoms->pictureUrls());
        // Pictures opened from a description are for viewing; the viewer's delete button must not
        // react.
        QVERIFY(!viewer->mDelete->isActive());
    }

    // Saving before the stored memo has come would overwrite it with the empty text on screen, so
    // the save button has to stay inert until then.
    void memoWaitsForTheSavedMemo()
    {
        ScriptedHttpServer::Answer held;
        held.body = json({{"result", 1}, {"content", "既往高血压"}});
        held.delayMs = -1;
        m_scripted.script(Backup, held);
        m_scripted.json(SaveBackup, json({{"result", 1}}));
        auto* memo = new PreDiagnosisMemo(57);
        QCOMPARE(memo->contentTxt->text(), QString());
        QVERIFY(AppFixture::waitFor([&] { return !requestsFor(m_scripted, Backup).isEmpty(); }));
        m_app->click(memo->saveBn);
        // Waits 100 ms with the event loop running, so that a request wrongly sent by the click
        // would have time to arrive and be counted.
        AppFixture::waitFor([] { return false; }, 100);
        QVERIFY(requestsFor(m_scripted, SaveBackup).isEmpty());

        m_scripted.releaseHeld();
        QVERIFY(AppFixture::waitFor([&] { return memo->isLoaded(); }));
        QCOMPARE(memo->contentTxt->text(), QStringLiteral("既往高血压"));
        m_app->click(memo->saveBn);
        QVERIFY(AppFixture::settled());
        // One request, not two: the click made before loading was dropped and not kept for later.
        QCOMPARE(requestsFor(m_scripted, SaveBackup).size(), 1);
    }

    void memoCardFocusesTheText()
    {
        m_scripted.json(Backup, json({{"result", 1}, {"content", "短"}}));
        auto* memo = new PreDiagnosisMemo(57);
        QVERIFY(AppFixture::waitFor([&] { return memo->isLoaded(); }));
        QVERIFY(!memo->contentTxt->hasFocus());
        // Low in the card, far below the one line of text.
        m_app->click(memo->contentTxt->mapToScreen(QPointF(300, 400)));
        QVERIFY(memo->contentTxt->hasFocus());
        // Its bar offers 取消 and 保存 only: no second way back beside 取消.
        QVERIFY(!memo->backBn->isVisible() && !memo->backBn->isActive());
        QVERIFY(memo->cancelBn->isActive());
    }

    void failedMemoLoadKeepsSaveInert()
    {
        ScriptedHttpServer::Answer refused;
        refused.body = json({{"result", 0}, {"msg", "没有找到该预约"}});
        m_scripted.script(Backup, refused);
        auto* memo = new PreDiagnosisMemo(57);
        QVERIFY(AppFixture::settled());
        // Typing does not unlock saving. After a refused load the stored memo is unknown, and the
        // new text could replace something the doctor has not seen.
        memo->contentTxt->setText(QStringLiteral("新写的"));
        m_app->click(memo->saveBn);
        AppFixture::waitFor([] { return false; }, 100);
        QVERIFY(requestsFor(m_scripted, SaveBackup).isEmpty());
        QVERIFY(!memo->isLoaded());
    }

    void overlongMemoIsShownCutAndNotSaved()
    {
        // Makes a text 1000 characters over the limit. The character takes a single QString unit,
        // so left() keeps exactly MAX_CHARS whole characters.
        const QString saved = QStringLiteral("记").repeated(PreDiagnosisMemo::MAX_CHARS + 1000);
        m_scripted.json(Backup, json({{"result", 1}, {"content", saved}}));
        auto* memo = new PreDiagnosisMemo(57);
        QVERIFY(AppFixture::settled());
        QCOMPARE(memo->contentTxt->text(), saved.left(PreDiagnosisMemo::MAX_CHARS));
        // Saving would drop the part that is not shown.
        QVERIFY(!memo->isLoaded());
        m_app->click(memo->saveBn);
        AppFixture::waitFor([] { return false; }, 100);
        QVERIFY(requestsFor(m_scripted, SaveBackup).isEmpty());
    }

    void refusedSaveKeepsTheText()
    {
        m_scripted.json(Backup, json({{"result", 1}, {"content", ""}}));
        m_scripted.json(SaveBackup, json({{"result", 0}, {"msg", "保存失败"}}));
        auto* memo = new PreDiagnosisMemo(57);
        QVERIFY(AppFixture::waitFor([&] { return memo->isLoaded(); }));
        memo->contentTxt->setText(QStringLiteral("注意夜间症状"));
        m_app->click(memo->saveBn);
        QVERIFY(AppFixture::settled());
        // A memo that was closing would be gone after this time. The layer still holding one child
        // shows that the refusal did not start a close.
        m_app->clock().advance(SLIDE_MS);
        QCOMPARE(GlobalConstant::myThirdWin->numChildren(), 1);
        QCOMPARE(memo->contentTxt->text(), QStringLiteral("注意夜间症状"));
        // Usable again for the next try.
        m_app->clock().advance(3000);
        m_app->click(memo->saveBn);
        QVERIFY(AppFixture::settled());
        // Both tries are on record, the refused one and the repeat, so the refusal did not leave
        // the button locked.
        QCOMPARE(requestsFor(m_scripted, SaveBackup).size(), 2);
    }

    // One press of the back key closes one layer: first the memo in the third, then the detail in
    // the second. Each close is a slide, so the clock is advanced before the layers are counted.
    void backKeyClosesTheMemoFirst()
    {
        m_scripted.json(Detail, json({{"result", 1}}));
        m_scripted.json(Backup, json({{"result", 1}, {"content", ""}}));
        EditBookingWin* detail = openDetail(57);
        QVERIFY(AppFixture::settled());
        m_app->click(detail->memoBn);
        QVERIFY(AppFixture::settled());

        BackKeyRules::apply();
        m_app->clock().advance(SLIDE_MS);
        QCOMPARE(GlobalConstant::myThirdWin->numChildren(), 0);
        QCOMPARE(GlobalConstant::mySecondWin->numChildren(), 1);
        QVERIFY(GlobalConstant::myEditBookingWin);

        BackKeyRules::apply();
        m_app->clock().advance(SLIDE_MS);
        QCOMPARE(GlobalConstant::mySecondWin->numChildren(), 0);
        QVERIFY(GlobalConstant::myEditBookingWin.isNull());
    }

    // The memo against the reference server, strict: what is saved comes back on reopening.
    void memoRoundTrip_data()
    {
        QTest::addColumn<QString>("text");
        // The line break has to survive form encoding, storage and reading back. The empty row
        // shows that clearing a memo is a valid save and is not skipped.
        QTest::newRow("new text") << QStringLiteral("复诊时询问夜间症状\n注意服药依从性");
        QTest::newRow("empty memo") << QString();
    }

    void memoRoundTrip()
    {
        QFETCH(QString, text);
        signInToServer();
        // A booking that already has a memo is needed, so that loading can be told apart from an
        // empty field.
        const qint64 oid = bookingWithMemo();
        QVERIFY(oid > 0);
        const QString saved = memoOf(oid);
        QVERIFY(!saved.isEmpty());

        auto* memo = new PreDiagnosisMemo(oid);
        QVERIFY(AppFixture::waitFor([&] { return memo->isLoaded(); }));
        QCOMPARE(memo->contentTxt->text(), saved);
        m_app->saveScreenshot(QStringLiteral("memo.png"));
        memo->contentTxt->setText(text);
        m_app->click(memo->saveBn);
        QVERIFY(AppFixture::settled());
        QVERIFY(GlobalConstant::myComInfoBall);
        QCOMPARE(GlobalConstant::myComInfoBall->infoTxt->text(), QStringLiteral("保存预诊备忘内容成功"));
        m_app->clock().advance(SLIDE_MS);
        QCOMPARE(GlobalConstant::myThirdWin->numChildren(), 0);

        const DataServerProcess::Request sent = m_server->lastRequest(QStringLiteral("save_booking_backup.php"));
        // The comparison is strict about names, order and number of the fields: an extra field
        // fails it as well.
        QCOMPARE(sent.fieldNames(), QStringList({"did", "oid", "content"}));
        QCOMPARE(sent.field("content"), text);
        // The stored text is first read straight from the endpoint and then through a new window,
        // so a fault in saving can be told from a fault in showing.
        QCOMPARE(memoOf(oid), text);
        auto* again = new PreDiagnosisMemo(oid);
        QVERIFY(AppFixture::waitFor([&] { return again->isLoaded(); }));
        QCOMPARE(again->contentTxt->text(), text);
    }

    // The detail and the symptoms of the seeded booking with eight pictures.
    void detailAgainstTheServer()
    {
        signInToServer();
        const QJsonArray bookings = AppFixture::askRaw<UntreatedBookingsReply>(
                                        [](Lifetime life, ReplyOk<UntreatedBookingsReply> ok, GetNetData::Fail fail) {
                                            BookingEndpoints::untreatedBookings(life, ok, fail);
                                        })
                                        .value("resultlist")
                                        .toArray();
        qint64 oid = 0;
        for (const QJsonValue& entry : bookings) {
            // Going through QVariant reads the id whether the server sends it as a number or as
            // text; an unusable value becomes 0.
            const qint64 id = entry.toObject().value("oid").toVariant().toLongLong();
            const QJsonObject description = AppFixture::askRaw<BookingDescriptionReply>(
                [id](Lifetime life, ReplyOk<BookingDescriptionReply> ok, GetNetData::Fail fail) {
                    BookingEndpoints::bookingDescription(id, life, ok, fail);
                });
            // The loop does not stop at a match, so with several such bookings the last one is
            // used.
            if (description.value("picturelist").toArray().size() == 8)
                oid = id;
        }
        QVERIFY2(oid > 0, "the demo has a booking with eight pictures");

        EditBookingWin* detail = openDetail(oid);
        QVERIFY(AppFixture::settled());
        QVERIFY(!detail->dayTxt->text().isEmpty());
        QVERIFY(detail->durationTxt->text().endsWith(QStringLiteral("分钟")));
        QCOMPARE(detail->pending->alpha(), 1.0);
        QVERIFY(!detail->uid().isEmpty());
        GlobalConstant::myHeaderWin->setTitle(QStringLiteral("视频预约"));
        m_app->saveScreenshot(QStringLiteral("booking-detail.png"));

        m_app->click(detail->diseaseBn);
        QVERIFY(AppFixture::settled());
        auto* symptoms = qobject_cast<SymptomDescWin*>(GlobalConstant::myThirdWin->childAt(0));
        QVERIFY(symptoms);
        QCOMPARE(symptoms->mPictureList->numChildren(), 8);
        // The eighth thumbnail has index 7 and stands at 7 × 100 = 700.
        QCOMPARE(symptoms->mPictureList->childAt(7)->x(), 700.0);
        // Gives the pictures half a second to arrive for the screenshot. Nothing is checked on the
        // result, so a slow picture does not fail the test.
        AppFixture::waitFor([] { return false; }, 500);
        m_app->saveScreenshot(QStringLiteral("symptoms.png"));
        for (const QString& script :
             {QStringLiteral("booking_detail.php"), QStringLiteral("booking_description.php")}) {
            const DataServerProcess::Request sent = m_server->lastRequest(script);
            QCOMPARE(sent.fieldNames(), QStringList{QStringLiteral("oid")});
            QCOMPARE(sent.field(QStringLiteral("oid")), QString::number(oid));
        }
    }

private:
    // Opens the window in the second layer and finishes its slide in, but does not wait for the
    // reply. Callers that need the booking's data call settled() afterwards.
    EditBookingWin* openDetail(qint64 oid)
    {
        auto* detail = new EditBookingWin(oid);
        GlobalConstant::mySecondWin->openWin(detail);
        Q_ASSERT(GlobalConstant::myEditBookingWin == detail);
        m_app->clock().advance(SLIDE_MS);
        return detail;
    }

    // The process is kept in m_server until cleanup(). If it does not start, the error text
    // becomes the failure message.
    void signInToServer()
    {
        QString error;
        m_server = startDemoSession(&error);
        QVERIFY2(m_server, qPrintable(error));
    }

    // Asks the endpoint directly without any window, so the tests have a second opinion on what is
    // stored. A reply without content reads as an empty memo.
    static QString memoOf(qint64 oid)
    {
        return AppFixture::askRaw<BookingBackupReply>(
                   [oid](Lifetime life, ReplyOk<BookingBackupReply> ok, GetNetData::Fail fail) {
                       BookingEndpoints::bookingBackup(oid, life, ok, fail);
                   })
            .value("content")
            .toString();
    }

    // Asks for the memo of one booking after another and returns the first that has text. A result
    // of 0 means that none was found, which the caller must check.
    static qint64 bookingWithMemo()
    {
        const QJsonArray bookings = AppFixture::askRaw<UntreatedBookingsReply>(
                                        [](Lifetime life, ReplyOk<UntreatedBookingsReply> ok, GetNetData::Fail fail) {
                                            BookingEndpoints::untreatedBookings(life, ok, fail);
                                        })
                                        .value("resultlist")
                                        .toArray();
        for (const QJsonValue& entry : bookings) {
            const qint64 oid = entry.toObject().value("oid").toVariant().toLongLong();
            if (!memoOf(oid).isEmpty())
                return oid;
        }
        return 0;
    }

    ScriptedHttpServer m_scripted;
    std::unique_ptr<AppFixture> m_app;
    std::unique_ptr<DataServerProcess> m_server;
};

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// below it for the slots to be found.
QTEST_MAIN(TestBookingDetail)
#include "tst_booking_detail.moc"
