// Every write of the app against the strict reference server, with the window
// that sent it closed while the reply is out: the server does it, and the toast
// and the reload of what shows it still come. And the delete question of an
// editor: it goes with its editor, and while it shows it takes every key and tap.
// And a message, an answer or a slot sent again after a try that timed out:
// looked for first, stored once.
#include "AppFixture.h"
#include "AppSteps.h"
#include "DataServerProcess.h"
#include "DemoSession.h"
#include "FakeVoiceDevices.h"
#include "FaultCheck.h"
#include "ServerReplies.h"
#include "TemporaryLocalStore.h"
#include "TimedStreamPlayer.h"
#include "TimedWavPlayer.h"
#include "WavFileMicrophone.h"

#include "display/KeyboardNavigator.h"
#include "display/Label.h"
#include "display/Picture.h"
#include "display/TextEntry.h"
#include "display/TouchArea.h"
#include "main/BackKeyRules.h"
#include "static/CommonInfoBall.h"
#include "static/GlobalConstant.h"
#include "static/net/BookingEndpoints.h"
#include "static/net/DialogEndpoints.h"
#include "static/net/Endpoints.h"
#include "static/net/ReplyMember.h"
#include "static/net/ResendCheck.h"
#include "store/AccountData.h"
#include "win/ConfirmWin.h"
#include "win/QuestionContentWin.h"
#include "win/content/BookingList.h"
#include "win/content/ColumnDataList.h"
#include "win/header/NewPageWin.h"
#include "win/header/newPage/IncreaseTimeWin.h"
#include "win/header/newPage/IncreaseWordWin.h"
#include "win/header/newPage/ReleaseVideoWin.h"
#include "win/header/newPage/WriteBlogWin.h"
#include "win/secondWin/DialogServiceWin.h"
#include "win/secondWin/EditBlogWin.h"
#include "win/secondWin/EditScheduleWin.h"
#include "win/secondWin/SecondLayerWin.h"
#include "win/secondWin/dialog/DialogFooter.h"
#include "win/secondWin/dialog/DialogItem.h"
#include "win/secondWin/dialog/OutboxStore.h"
#include "win/secondWin/dialog/VoiceMessageSender.h"
#include "win/secondWin/schedule/ScheduleForm.h"
#include "win/thirdWin/PreDiagnosisMemo.h"
#include "win/thirdWin/ThirdLayerWin.h"

#include <QImage>
#include <QJsonArray>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Kind = ColumnEndpoints::PostKind;
// One step of the manual clock. The waits below add a frame to a time limit so that they end past
// it and not on it.
constexpr qint64 FRAME = ManualScheduler::FRAME_MS;
// The clock time the tests give a window to finish closing after the back key. openSecond and
// openDialog advance by it too, so that a window has finished opening before it is used.
constexpr qint64 CLOSED = 200 + 3 * FRAME;

// The writes of the app, each from the window that sends it.
enum class Write {
    SlotAdd,
    SlotChange,
    SlotDelete,
    MemoSave,
    BlogPublish,
    BlogChange,
    BlogDelete,
    VideoPublish,
    WordSave,
    Answer,
    Message,
    PictureMessage,
};

// What shows the result of a write and is to load again.
enum class Shown { Nothing, Schedule, Blogs, Videos, Dialog };

// Put in place of the schedule list so that a reload is only counted: the override sends no
// request, which keeps list traffic out of the server's journal and makes "reloaded exactly once"
// a plain comparison.
class CountingSchedule : public BookingList {
public:
    int reloads = 0;
    void resetBookingList() override { ++reloads; }
};

// The same for a column list. One instance counts for the blogs and another for the videos, so a
// reload of the wrong one shows up as a count that did not move.
class CountingColumn : public ColumnDataList {
public:
    int reloads = 0;
    void reload(Scroll) override { ++reloads; }
};

// Tests that fetch a column named `toast` hide this function with a local variable, which is why
// they call it as ::toast().
QString toast()
{
    return FaultCheck::toastText();
}

// A reply without a result list gives an empty array, so callers can loop over it without a check.
QJsonArray rowsOf(const QJsonObject& reply)
{
    return reply.value(QStringLiteral("resultlist")).toArray();
}

// Gives an empty string when there is no row or the row has no such id. Callers that turn it into
// a number then get 0, so an empty server list shows up as id 0 and not as a crash.
QString firstId(const QJsonObject& reply, const char* member)
{
    const QJsonArray rows = rowsOf(reply);
    return rows.isEmpty() ? QString() : ReplyMember::idOf(rows.first().toObject(), member).value_or(QString());
}

} // namespace

// QtTest keeps table columns as QVariants, so QFETCH can read these enums only once they are
// declared as metatypes, and the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Write)
Q_DECLARE_METATYPE(Shown)

class TestWrites : public QObject {
    Q_OBJECT
private slots:
    // Runs once for the whole class. The server process is shared by every test and data row, so
    // what one row stores is still there for the next; the texts are numbered to tell them apart.
    void initTestCase()
    {
        // Voice bubbles make their players (a voice message is stored below).
        m_devicesInstalled = VoiceDevices::slot.install(&m_devices);
        m_server = std::make_unique<DataServerProcess>();
        QVERIFY2(m_server->start(), qPrintable(m_server->errorString()));
    }

    void cleanupTestCase() { m_server.reset(); }

    // Runs before each data row. The order matters: the fixture comes first, then the server's
    // URLs, then the main frame, then the counting lists, and the sign-in last because it already
    // talks to the server.
    void init()
    {
        m_f = std::make_unique<AppFixture>(QSize(720, 1280));
        // Points the app's URLs at the test server. Tests that send a write to a closed port
        // change these globals and call this again to undo it.
        m_server->configureApp();
        buildMainFrame();
        m_schedule = new CountingSchedule();
        m_blogs = new CountingColumn();
        m_videos = new CountingColumn();
        // Index 0 puts the lists before whatever the stage already holds, so that windows opened
        // later are not covered by them.
        for (Node* list : std::initializer_list<Node*>{m_schedule, m_blogs, m_videos})
            GlobalConstant::myStage->addChildAt(list, 0);
        // The app reaches its lists through these globals. They are set after buildMainFrame so
        // that the counting lists are the ones in place when a write asks for a reload.
        GlobalConstant::myAllBookingDataList = m_schedule;
        GlobalConstant::myBlogDataList = m_blogs;
        GlobalConstant::myVideoDataList = m_videos;
        signIn();
    }

    // QtTest calls this after a failed row as well, when replies may still be held back. They are
    // released and the waiting requests ended while the fixture is alive, and only then is the
    // fixture destroyed.
    void cleanup()
    {
        m_f->http().releaseHeld();
        endWaitingRequests(*m_f);
        m_f.reset();
    }

    void outcomeOutlivesTheWindow_data()
    {
        // `script` is the name under which the reply is held and the request is looked up in the
        // journal, so it has to match the script the window really calls.
        QTest::addColumn<Write>("write");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("toast"); // empty: the write has none
        QTest::addColumn<Shown>("shown");
        QTest::newRow("slot add") << Write::SlotAdd << "add_booking_schedule.php"
                                  << "订单添加成功" << Shown::Schedule;
        QTest::newRow("slot change") << Write::SlotChange << "modify_booking_schedule.php"
                                     << "修改成功" << Shown::Schedule;
        QTest::newRow("slot delete") << Write::SlotDelete << "delete_booking_schedule.php"
                                     << "删除成功" << Shown::Schedule;
        QTest::newRow("memo save") << Write::MemoSave << "save_booking_backup.php"
                                   << "保存预诊备忘内容成功" << Shown::Nothing;
        QTest::newRow("blog publish") << Write::BlogPublish << "add_article.php"
                                      << "博客文章保存成功" << Shown::Blogs;
        QTest::newRow("blog change") << Write::BlogChange << "modify_article.php"
                                     << "保存成功" << Shown::Blogs;
        QTest::newRow("blog delete") << Write::BlogDelete << "delete_article.php"
                                     << "删除成功" << Shown::Blogs;
        // Shares its script with "blog publish". What sets the two rows apart is the list that has
        // to reload and the text of the toast.
        QTest::newRow("video publish") << Write::VideoPublish << "add_article.php"
                                       << "保存成功" << Shown::Videos;
        QTest::newRow("word save") << Write::WordSave << "add_database.php"
                                   << "词库添加成功" << Shown::Nothing;
        QTest::newRow("answer") << Write::Answer << "doctor_question_answer.php"
                                << "发送成功" << Shown::Nothing;
        // A sent message has no toast. Its outcome is checked in the dialog that is open when the
        // reply arrives.
        QTest::newRow("message") << Write::Message << "add_message_text.php"
                                 << "" << Shown::Dialog;
        QTest::newRow("picture message") << Write::PictureMessage << "add_message_picture.php"
                                         << "" << Shown::Dialog;
    }

    void outcomeOutlivesTheWindow()
    {
        // The sequence is: fill the window, hold the reply, send, close the window, let old toasts
        // run out, then release the reply and look at what still happens. Everything checked at
        // the end therefore comes from a reply that found its window gone.
        QFETCH(Write, write);
        QFETCH(QString, script);
        QFETCH(QString, toast);
        QFETCH(Shown, shown);

        // A QPointer, because the window is deleted during the test and a plain pointer would
        // dangle in the check after closing.
        QPointer<Node> win = openAndFill(write);
        QVERIFY(win);
        // Held only after the window is filled, as filling makes requests of its own that need
        // their replies. The journal is cleared next, so an earlier request cannot end the wait
        // for this one.
        m_f->http().holdReplies(script);
        m_server->clearJournal();
        send(write, win);
        // The server has done it; only its reply is still out.
        QVERIFY(AppFixture::waitFor([&] { return !m_server->lastRequest(script).method.isEmpty(); }));

        // Closes the window as the back key does. The clock then has to run for the closing to
        // finish, and flushDeletes carries out the deletions that were put off until then.
        BackKeyRules::apply();
        m_f->clock().advance(CLOSED);
        AppFixture::flushDeletes();
        // Either state will do: already deleted, which makes the pointer null, or released and
        // waiting for its deletion.
        QVERIFY(!win || win->isReleased());
        // For a message the result shows in a dialog, so a second one with the same patient has to
        // be open before the reply is let through.
        QPointer<DialogServiceWin> reopened;
        if (write == Write::Message || write == Write::PictureMessage)
            reopened = reopenDialog();
        // Any toast from opening or closing has to run out first. With the empty toast confirmed
        // here, the one compared after the release can come only from the held reply.
        m_f->clock().advance(CommonInfoBall::DEFAULT_SECONDS * 1000 + FRAME); // no toast showing
        QCOMPARE(::toast(), QString());
        // A baseline, as opening or closing windows may already have caused a reload. The check
        // after the release asks for exactly one more.
        const int reloadsBefore = reloads(shown);
        // Reopening the dialog has already asked for the history. Clearing the journal makes sure
        // that the request with "after" found below was sent once the reply came in.
        m_server->clearJournal();

        m_f->http().releaseHeld();
        QVERIFY(AppFixture::settled());
        QCOMPARE(::toast(), toast);
        if (shown == Shown::Dialog) {
            // The dialog open now asks for what is new and shows the message.
            QVERIFY(reopened);
            QVERIFY(m_server->lastRequest("message_history.php").hasField("after"));
            // A picture has no text to look for, so the number of picture bubbles is compared with
            // the number counted before sending. A text is found by its unique wording.
            QVERIFY(write == Write::PictureMessage ? showsPictures(reopened) > m_picturesBefore
                                                   : shows(reopened, m_typed));
        } else if (shown != Shown::Nothing) {
            // Exactly one more: none would leave the list stale, two would load it twice for one
            // write.
            QCOMPARE(reloads(shown), reloadsBefore + 1);
        }
    }

    // A voice message still on its way when its dialog closes: the server takes it, and the
    // dialog opened again with the patient asks for what is new and shows it.
    void voiceMessageOutlivesItsDialog()
    {
        // The count of voices is taken only after the first history page has arrived. Taken
        // earlier, it would miss old voice messages, and these would look like new ones at the
        // end.
        DialogServiceWin* win = openDialog();
        AppFixture::waitFor([win] { return win->curPage() > 1 || win->isEnd(); });
        const int voicesBefore = showsVoices(win);
        m_f->http().holdReplies(QStringLiteral("add_message_voice.php"));
        // The test makes the sender itself instead of recording through the dialog, so it also has
        // to tell it by hand that the window has closed. The call comes right after sending, while
        // the message is still on its way.
        auto* sender = new VoiceMessageSender(win->myItemID(), win->lifetime());
        sender->send(mpegFrames(8));
        sender->windowClosed();
        QVERIFY(AppFixture::waitFor(
            [&] { return !m_server->lastRequest(QStringLiteral("add_message_voice.php")).method.isEmpty(); }));

        BackKeyRules::apply();
        m_f->clock().advance(CLOSED);
        AppFixture::flushDeletes();
        // The new dialog is open and has its history before the reply is released, so the extra
        // voice bubble has to come from the reply's follow-up and not from the first page.
        QPointer<DialogServiceWin> reopened = reopenDialog();
        m_server->clearJournal();
        m_f->http().releaseHeld();
        QVERIFY(AppFixture::settled());
        QVERIFY(reopened);
        QVERIFY(m_server->lastRequest("message_history.php").hasField("after"));
        QCOMPARE(showsVoices(reopened), voicesBefore + 1);
    }

    // One row for each of the two editors that ask before they delete.
    void questionClosesWithItsWindow_data()
    {
        QTest::addColumn<Write>("write");
        QTest::addColumn<QString>("script");
        QTest::newRow("slot editor") << Write::SlotDelete << "delete_booking_schedule.php";
        QTest::newRow("blog editor") << Write::BlogDelete << "delete_article.php";
    }

    void questionClosesWithItsWindow()
    {
        // Opens the editor, taps its delete button and leaves the question unanswered. Closing the
        // editor then has to take the question away without sending the delete.
        QFETCH(Write, write);
        QFETCH(QString, script);
        QPointer<Node> win = openAndFill(write);
        QVERIFY(win);
        m_f->click(deleteButtonOf(write, win));
        // Held apart from the global pointer, so that the end of this very question can be checked
        // and not only that the global was emptied.
        QPointer<ConfirmWin> question = GlobalConstant::myConfirmWin.data();
        QVERIFY(question);
        m_server->clearJournal();

        // The back key passes the question and closes the editor under it; the question goes with it.
        BackKeyRules::apply();
        m_f->clock().advance(CLOSED);
        AppFixture::flushDeletes();
        QVERIFY(!win || win->isReleased());
        QVERIFY(!question || question->isReleased());
        QVERIFY(GlobalConstant::myConfirmWin.isNull());
        // Waits for requests to end before the journal is read. A delete sent by mistake would
        // otherwise be missed because it had not arrived yet.
        QVERIFY(AppFixture::settled());
        QVERIFY(m_server->lastRequest(script).method.isEmpty());
        // The next question can be asked.
        QVERIFY(ConfirmWin::show(QStringLiteral("下一个问题")));
    }

    void questionTakesEveryKeyAndTap()
    {
        // The title gets the focus before the question opens, so the test can see both that the
        // question takes the focus away and that it gives it back to the same field.
        auto* win = qobject_cast<EditBlogWin*>(openAndFill(Write::BlogChange));
        QVERIFY(win);
        win->titleTxt->focus();
        QVERIFY(win->titleTxt->hasFocus());
        const QString title = win->titleTxt->text();
        m_f->click(win->deleteBn);
        QVERIFY(GlobalConstant::myConfirmWin);
        m_server->clearJournal();

        typeKeys(*m_f, QStringLiteral("ab"));
        QTest::keyClick(&m_f->window(), Qt::Key_Backspace);
        // Tab visits the question's own buttons only (Enter would answer it).
        QTest::keyClick(&m_f->window(), Qt::Key_Tab);
        // Walks up from the focused node until it meets the question. If the focus were on a
        // button of the editor, the walk would run past the top node and end in null, which fails
        // the check below.
        const Node* focused = KeyboardNavigator::instance()->focusedNode();
        while (focused && focused != GlobalConstant::myConfirmWin.data())
            focused = focused->parentNode();
        QVERIFY2(focused, "Tab went to a button of the question");
        QTest::keyClick(&m_f->window(), Qt::Key_Backspace);
        QCOMPARE(win->titleTxt->text(), title);
        QVERIFY(!win->contentTxt->hasFocus());
        QVERIFY(!win->titleTxt->hasFocus());
        // A tap on the editor's save button, under the question's dim background.
        m_f->click(win->saveBn);
        // The tap must lead to no request at all, so any that did start is given the time to reach
        // the journal first.
        QVERIFY(AppFixture::settled());
        QVERIFY(m_server->lastRequest("modify_article.php").method.isEmpty());
        QVERIFY(GlobalConstant::myConfirmWin);

        // Answered, the question gives the keys back to the field that had them.
        m_f->click(GlobalConstant::myConfirmWin->mConfirmCancel());
        QVERIFY(GlobalConstant::myConfirmWin.isNull());
        QVERIFY(win->titleTxt->hasFocus());
        typeKeys(*m_f, QStringLiteral("c"));
        QCOMPARE(win->titleTxt->text(), title + QStringLiteral("c"));
    }

    // Each write is tried in both ways a timeout can end. When the first try was stored, the
    // second only reports 已发送; when it was not, the second is an ordinary send with its ordinary
    // toast, which for a message is none.
    void resendLooksFirst_data()
    {
        QTest::addColumn<Write>("write");
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("storedFirst"); // the timed-out try reached the server
        QTest::addColumn<QString>("toast");    // at the end; empty: none
        for (const bool stored : {true, false}) {
            const char* how = stored ? "stored, reply timed out" : "not stored, timed out";
            QTest::addRow("slot add, %s", how)
                << Write::SlotAdd << "add_booking_schedule.php" << stored << (stored ? "已发送" : "订单添加成功");
            QTest::addRow("answer, %s", how)
                << Write::Answer << "doctor_question_answer.php" << stored << (stored ? "已发送" : "发送成功");
            QTest::addRow("message, %s", how)
                << Write::Message << "add_message_text.php" << stored << (stored ? "已发送" : "");
        }
    }

    void resendLooksFirst()
    {
        // The client sees the same timeout in both cases. A held reply means that the server has
        // the data, a closed port means that it never got it, and only a look at the server before
        // sending again can tell them apart.
        QFETCH(Write, write);
        QFETCH(QString, script);
        QFETCH(bool, storedFirst);
        QFETCH(QString, toast);
        QPointer<Node> win = openAndFill(write);
        QVERIFY(win);
        m_server->clearJournal();
        if (storedFirst)
            m_f->http().holdReplies(script);
        else
            pointAtClosedPort(write);
        send(write, win);
        // The request must have reached the server before the clock runs to the timeout. Otherwise
        // the try might end unstored and the row would test the other case.
        if (storedFirst)
            QVERIFY(AppFixture::waitFor([&] { return !m_server->lastRequest(script).method.isEmpty(); }));
        // Runs the manual clock past the request's time limit, so the timeout comes without a real
        // wait.
        m_f->clock().advance(GetNetData::TIMEOUT_MS + FRAME);
        AppFixture::flushDeletes(); // the timed-out request
        // Released after the timeout, when the reply can no longer turn the first try into a
        // success. It also lifts the hold, so the second try gets its replies.
        m_f->http().releaseHeld();
        m_server->configureApp();
        QVERIFY(AppFixture::settled());
        // Lets the toast of the failed try run out, so the toast compared at the end belongs to
        // the second one.
        m_f->clock().advance(CommonInfoBall::DEFAULT_SECONDS * 1000 + FRAME);
        // A failed write must leave its window open with the input still in it, or there would be
        // nothing to send again.
        QVERIFY(win && !win->isReleased());

        // From here the journal holds only the second try, so sentTimes does not count the first.
        m_server->clearJournal();
        send(write, win);
        QVERIFY(AppFixture::settled());
        QCOMPARE(::toast(), toast);
        // With the first try stored, the look finds it and the write script is not called again.
        // With nothing stored it is called once. Either way the server ends up with one copy.
        QCOMPARE(int(sentTimes(script)), storedFirst ? 0 : 1);
        QCOMPARE(storedCopies(write), 1);
        QVERIFY(wentOn(write, win));
    }

    // A text whose send failed waits in the outbox: its bubble, marked unsent, is there
    // again when the dialog opens again, and a tap sends it once (looking first when the
    // try ended unsure), which takes it out of the outbox.
    void outboxKeepsAFailedText_data()
    {
        // True holds the reply until the timeout, false sends the text to a closed port. The
        // bubble and the outbox must look the same after both, and only the resend differs.
        QTest::addColumn<bool>("storedFirst");
        QTest::newRow("stored, its reply lost") << true;
        QTest::newRow("not stored") << false;
    }
    void outboxKeepsAFailedText()
    {
        QFETCH(bool, storedFirst);
        const QString script = QStringLiteral("add_message_text.php");
        // Made before the account is entered, so that the outbox of this test is kept in a
        // temporary store. It lives until the end of the function.
        TemporaryLocalStore store;
        AccountData::enter(GlobalConstant::myDoctorID);
        QPointer<Node> win = openAndFill(Write::Message);
        // Read while the dialog is alive; the outbox is still asked about this patient after the
        // dialog has gone.
        const QString uid = qobject_cast<DialogServiceWin*>(win)->myItemID();
        if (storedFirst)
            m_f->http().holdReplies(script);
        else
            pointAtClosedPort(Write::Message);
        send(Write::Message, win);
        if (storedFirst)
            QVERIFY(AppFixture::waitFor([&] { return !m_server->lastRequest(script).method.isEmpty(); }));
        m_f->clock().advance(GetNetData::TIMEOUT_MS + FRAME);
        AppFixture::flushDeletes();
        m_f->http().releaseHeld();
        m_server->configureApp();
        QVERIFY(AppFixture::settled());
        // The failed text has moved from the input into a bubble. The checks cover both sides,
        // since a text left in the input as well could be sent twice.
        DialogItem* row = unsentRow(qobject_cast<DialogServiceWin*>(win));
        QVERIFY(row);
        QCOMPARE(row->myContent(), m_typed);
        QCOMPARE(row->caption(), DialogItem::UNSENT);
        QVERIFY(qobject_cast<DialogServiceWin*>(win)->mDialogFooter->mDialogFooterText.txtDialog->text().isEmpty());
        QCOMPARE(OutboxStore::of(uid).size(), 1);

        BackKeyRules::apply();
        m_f->clock().advance(CLOSED);
        AppFixture::flushDeletes();
        // Stricter than in the other tests: the old dialog has to be deleted, so the bubble found
        // next can only come from the outbox.
        QVERIFY(!win);
        QPointer<DialogServiceWin> reopened = reopenDialog();
        AppFixture::settled();
        row = unsentRow(reopened);
        QVERIFY(row);
        QCOMPARE(row->myContent(), m_typed);
        // In its place by time: after every message shown when it was tried.
        const QList<DialogItem*> rows = reopened->rows();
        const qsizetype at = rows.indexOf(row);
        for (qsizetype i = 0; i < at; ++i)
            QVERIFY(rows.at(i)->myDateTime() <= OutboxStore::of(uid).value(0).after);

        // Clears the view for the resend: the old toast runs out and the journal is emptied, so
        // the toast and the count below belong to the tap on the bubble.
        m_f->clock().advance(CommonInfoBall::DEFAULT_SECONDS * 1000 + FRAME);
        m_server->clearJournal();
        send(Write::Message, reopened);
        QVERIFY(AppFixture::settled());
        QCOMPARE(int(sentTimes(script)), storedFirst ? 0 : 1);
        // A text found on the server is reported as already sent. One that really had to be sent
        // goes quietly, like any message.
        QCOMPARE(::toast(), storedFirst ? ResendCheck::AlreadySent : QString());
        QCOMPARE(storedCopies(Write::Message), 1);
        QVERIFY(!unsentRow(reopened));
        QCOMPARE(OutboxStore::of(uid).size(), 0);
        AccountData::leave();
    }

    // A text the server refuses for good (too long) shows its reason once; its bubble then
    // offers 删除, in this dialog and the next, and 删除 takes it out of both. The input
    // takes no more than the server does, so the text comes from the outbox (kept before
    // the limit, or by a server that takes less) and is resent from its bubble.
    void refusedForGoodOffersDelete()
    {
        TemporaryLocalStore store;
        AccountData::enter(GlobalConstant::myDoctorID);
        // The same lookup that openDialog uses, so the entry belongs to the patient whose dialog
        // opens next.
        const QString uid = firstId(ServerReplies::doctorMessage(), "uid");
        // Only the patient, the type and the text are set. The id comes from OutboxStore::add, and
        // an empty one would mean that the entry was not kept.
        OutboxEntry tooLong;
        tooLong.uid = uid;
        tooLong.type = DialogItem::TEXT;
        tooLong.text = QString(5001, QChar(u'长'));
        QVERIFY(!OutboxStore::add(tooLong).id.isEmpty());
        DialogServiceWin* win = reopenDialog();
        AppFixture::settled();
        DialogItem* kept = unsentRow(win);
        // Before the first try nothing is known of a refusal, so the bubble must still offer to
        // send. The change to 删除 has to come from the server's answer.
        QVERIFY(kept && !kept->offersDelete());
        const QRectF keptBubble = kept->bnChosen->localBounds();
        m_f->click(kept->bnChosen->mapToScreen(QPointF(keptBubble.center().x(), keptBubble.bottom() - 20)));
        QVERIFY(AppFixture::settled());
        // The text of the toast is copied and printed on failure, so a different reason from the
        // server can be read in the test log.
        const QString refusal = ::toast();
        QVERIFY2(refusal.contains(QStringLiteral("过长")), qPrintable(refusal));
        DialogItem* row = unsentRow(win);
        QVERIFY(row && row->offersDelete());
        QCOMPARE(row->caption(), DialogItem::UNSENDABLE);

        BackKeyRules::apply();
        // One advance covers both the closing of the dialog and the running out of the refusal's
        // toast. A toast seen after reopening would therefore be a new one.
        m_f->clock().advance(CLOSED + CommonInfoBall::DEFAULT_SECONDS * 1000);
        AppFixture::flushDeletes();
        QPointer<DialogServiceWin> reopened = reopenDialog();
        AppFixture::settled();
        QCOMPARE(::toast(), QString()); // its reason is not told again
        row = unsentRow(reopened);
        QVERIFY(row && row->offersDelete());
        // The journal is emptied before the tap, so a count of 0 below proves that the tap deleted
        // the text and did not send it once more.
        m_server->clearJournal();
        // Counts the refused bubble too, so after the delete there must be exactly one row fewer:
        // that bubble and no other.
        const qsizetype shown = reopened->rows().size();
        // The bubble is taller than the screen: the tap lands on its caption, at the bottom.
        const QRectF bubble = row->bnChosen->localBounds();
        m_f->click(row->bnChosen->mapToScreen(QPointF(bubble.center().x(), bubble.bottom() - 20)));
        QVERIFY(AppFixture::settled());
        QCOMPARE(int(sentTimes(QStringLiteral("add_message_text.php"))), 0);
        QVERIFY(!unsentRow(reopened));
        QCOMPARE(reopened->rows().size(), shown - 1);
        QCOMPARE(OutboxStore::of(uid).size(), 0);
        AccountData::leave();
    }

    // A voice or picture message that fails after its dialog closed is still kept, shown by
    // the next dialog with the patient (a picture with its picture) and sent from there.
    void outboxKeepsWhatFailsAfterItsDialogClosed_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("voice") << int(DialogItem::VOICE);
        QTest::newRow("picture") << int(DialogItem::PICTURE);
    }
    void outboxKeepsWhatFailsAfterItsDialogClosed()
    {
        // The request is still out when the dialog closes and fails only later. The failed message
        // has to be kept although the dialog that sent it is gone.
        QFETCH(int, type);
        const bool voice = type == DialogItem::VOICE;
        const QString script =
            voice ? QStringLiteral("add_message_voice.php") : QStringLiteral("add_message_picture.php");
        TemporaryLocalStore store;
        AccountData::enter(GlobalConstant::myDoctorID);
        QPointer<DialogServiceWin> win = reopenDialog();
        const QString uid = win->myItemID();
        // Asked before sending. The same count at the end must be one higher, which rules out both
        // a lost message and one stored twice.
        const int before = storedOfType(uid, type);
        (voice ? GlobalConstant::nMessageVoiceSaveURL : GlobalConstant::nMessagePictureSaveURL) =
            QStringLiteral("http://127.0.0.1:1/closed.php");
        // The voice goes through a sender made here, the picture through the dialog's own path for
        // a chosen file.
        if (voice) {
            auto* sender = new VoiceMessageSender(uid, win->lifetime());
            sender->send(mpegFrames(8));
            sender->windowClosed();
        } else {
            send(Write::PictureMessage, win);
            // Waits until a request is really running, since preparing the picture may take a
            // moment. Closing the dialog before that would test a send that had not started.
            QVERIFY(AppFixture::waitFor([] { return GetNetData::liveCount() > 0; }));
        }
        BackKeyRules::apply();
        m_f->clock().advance(CLOSED);
        AppFixture::flushDeletes();
        QVERIFY(!win);
        // No extra frame is needed here: the clock has already moved by CLOSED since the send, so
        // this takes it past the time limit.
        m_f->clock().advance(GetNetData::TIMEOUT_MS);
        AppFixture::flushDeletes();
        QCOMPARE(OutboxStore::of(uid).size(), 1);
        // The entry alone cannot be sent again. The recorded or picture data is kept under the
        // entry's id and has to be there as well.
        QVERIFY(!OutboxStore::body(OutboxStore::of(uid).value(0).id).isEmpty());

        // The closed address was written into a global, so the URLs are restored before the next
        // dialog sends from the outbox.
        m_server->configureApp();
        m_f->clock().advance(CommonInfoBall::DEFAULT_SECONDS * 1000 + FRAME);
        QPointer<DialogServiceWin> reopened = reopenDialog();
        QVERIFY(AppFixture::waitFor([&] { return reopened->curPage() > 1 || reopened->isEnd(); }));
        QVERIFY(AppFixture::settled());
        DialogItem* row = unsentRow(reopened);
        QVERIFY(row);
        QCOMPARE(row->myType(), type);
        // The picture must be shown from the kept data, as the server has none of it yet. A width
        // above 0 means that it was really loaded.
        if (!voice)
            QVERIFY(row->mPicture && row->mPicture->width() > 0);
        m_server->clearJournal();
        m_f->click(row->bnChosen);
        QVERIFY(AppFixture::settled());
        // Counts calls of the write script alone; a look for an earlier copy goes elsewhere and
        // does not add to it.
        QCOMPARE(int(sentTimes(script)), 1);
        QVERIFY(!unsentRow(reopened));
        QCOMPARE(storedOfType(uid, type), before + 1);
        QCOMPARE(OutboxStore::of(uid).size(), 0);
        AccountData::leave();
    }

    // The outbox is the signed-in doctor's: it is kept across a restart (a new reader of the
    // store), and it goes when the doctor signs out or another doctor signs in.
    void outboxBelongsToTheDoctor_data()
    {
        // In the third row an empty `next` means that the same doctor comes back, so it is the
        // sign-out alone that must have emptied the outbox.
        QTest::addColumn<QString>("next"); // who signs in next: "" the same doctor, after a sign-out too
        QTest::addColumn<bool>("signOut");
        QTest::addColumn<bool>("kept");
        QTest::newRow("restart, the same doctor") << QString() << false << true;
        QTest::newRow("another doctor") << QStringLiteral("another") << false << false;
        QTest::newRow("sign-out, then the same doctor") << QString() << true << false;
    }
    void outboxBelongsToTheDoctor()
    {
        QFETCH(QString, next);
        QFETCH(bool, signOut);
        QFETCH(bool, kept);
        TemporaryLocalStore store;
        // A copy, so the doctor's id stays at hand for the second sign-in whatever happens to the
        // global.
        const QString doctor = GlobalConstant::myDoctorID;
        AccountData::enter(doctor);
        QPointer<Node> win = openAndFill(Write::Message);
        const QString uid = qobject_cast<DialogServiceWin*>(win)->myItemID();
        // Nothing is stored on the server, so an unsent bubble after the restart can come only
        // from the device's store.
        pointAtClosedPort(Write::Message);
        send(Write::Message, win);
        m_f->clock().advance(GetNetData::TIMEOUT_MS + FRAME);
        AppFixture::flushDeletes();
        QCOMPARE(OutboxStore::of(uid).size(), 1);
        BackKeyRules::apply();
        m_f->clock().advance(CLOSED);
        AppFixture::flushDeletes();
        m_server->configureApp();

        // Without a sign-out the next enter follows directly, as when the app was simply ended and
        // started again.
        if (signOut)
            AccountData::leave();
        // The app started again reads what the device holds, for whoever signs in.
        AccountData::enter(next.isEmpty() ? doctor : next);
        const QList<OutboxEntry> entries = OutboxStore::of(uid);
        QCOMPARE(entries.size(), kept ? 1 : 0);
        if (kept) {
            QCOMPARE(entries.first().text, m_typed);
            // The try ended in a timeout, which does not tell whether the server took the text.
            // The mark has to survive the restart, or the resend would skip its look and could
            // store a second copy.
            QVERIFY(entries.first().unsure);
            QPointer<DialogServiceWin> reopened = reopenDialog();
            AppFixture::settled();
            QVERIFY(unsentRow(reopened));
        }
        AccountData::leave();
    }

private:
    // Sends the write of `write` to a port where nobody listens: it times out, and nothing is stored.
    static void pointAtClosedPort(Write write)
    {
        // Changes the URL of one write and leaves the others alone, so the rest of the app still
        // reaches the server. A write other than SlotAdd or Answer is treated as a text message.
        // configureApp undoes it.
        const QString closed = QStringLiteral("http://127.0.0.1:1/closed.php");
        if (write == Write::SlotAdd)
            GlobalConstant::nAddBookingScheduleURL = closed;
        else if (write == Write::Answer)
            GlobalConstant::nAnswerQuestionURL = closed;
        else
            GlobalConstant::nMessageTextSaveURL = closed;
    }

    qsizetype sentTimes(const QString& script)
    {
        // Taken once into a local, so that both iterators belong to the same list. It holds the
        // requests since the last clearJournal, which is why callers clear it before the step they
        // count.
        const QList<DataServerProcess::Request> requests = m_server->scriptRequests();
        return std::count_if(requests.cbegin(), requests.cend(),
                             [&script](const DataServerProcess::Request& r) { return r.script() == script; });
    }

    // How many times the server holds what the window typed.
    int storedCopies(Write write)
    {
        // Compares with m_typed, which differs for each window filled, so copies from other tests
        // are not counted. Each match adds true, that is 1.
        int copies = 0;
        if (write == Write::SlotAdd) {
            const QJsonObject list = AppFixture::askRaw<ScheduleListReply>(
                [](Lifetime life, ReplyOk<ScheduleListReply> ok, GetNetData::Fail fail) {
                    BookingEndpoints::scheduleList(life, ok, fail);
                });
            for (const QJsonValue& row : rowsOf(list))
                copies += row.toObject().value(QStringLiteral("remark")).toString() == m_typed;
        } else if (write == Write::Answer) {
            // Asks for the first question again, so this relies on the list still starting with
            // the question that was answered.
            const QJsonObject details = ServerReplies::questionDetails(firstQuestion());
            for (const QJsonValue& answer : details.value(QStringLiteral("answerlist")).toArray())
                copies += answer.toObject().value(QStringLiteral("answer")).toString() == m_typed;
        } else {
            const QString uid = firstId(ServerReplies::doctorMessage(), "uid");
            // Asks for page 1 of what is older than this time tomorrow, so a message stored a
            // moment ago is sure to fall inside the range.
            const QJsonObject page = AppFixture::askRaw<MessageHistoryReply>(
                [uid](Lifetime life, ReplyOk<MessageHistoryReply> ok, GetNetData::Fail fail) {
                    DialogEndpoints::messageHistoryOlder(uid, QDateTime::currentDateTime().addDays(1), 1, life, ok,
                                                         fail);
                });
            for (const QJsonValue& message : rowsOf(page))
                copies += message.toObject().value(QStringLiteral("content")).toString() == m_typed;
        }
        return copies;
    }

    // How many messages of `type` the server holds in the dialog with patient `uid`.
    static int storedOfType(const QString& uid, int type)
    {
        // The limit of one day ahead takes in messages stored just now. Page 1 alone is counted,
        // and callers compare two such counts.
        const QJsonObject page = AppFixture::askRaw<MessageHistoryReply>(
            [uid](Lifetime life, ReplyOk<MessageHistoryReply> ok, GetNetData::Fail fail) {
                DialogEndpoints::messageHistoryOlder(uid, QDateTime::currentDateTime().addDays(1), 1, life, ok, fail);
            });
        int stored = 0;
        for (const QJsonValue& message : rowsOf(page))
            stored += message.toObject().value(QStringLiteral("type")).toInt() == type;
        return stored;
    }

    // Whether the window went on as after a success: the slot window closes, the
    // question opens again with the answer, the dialog's input empties.
    static bool wentOn(Write write, const QPointer<Node>& win)
    {
        // Each window shows success in its own way, and a write found on the server must end in
        // the same state as one that was sent now.
        if (write == Write::SlotAdd)
            return qobject_cast<IncreaseTimeWin*>(win)->isClosing();
        if (write == Write::Answer) {
            // The answered window is deleted late. After the flush a null `win` together with a
            // set global means that a new window has taken its place.
            AppFixture::flushDeletes();
            return !win && GlobalConstant::myQuestionContentWin;
        }
        auto* dialog = qobject_cast<DialogServiceWin*>(win);
        return dialog->mDialogFooter->mDialogFooterText.txtDialog->text().isEmpty() && !unsentRow(dialog);
    }

    // The first bubble of `dialog` whose message failed to go.
    static DialogItem* unsentRow(DialogServiceWin* dialog)
    {
        // Gives null when nothing waits. Tests use that both ways: to find the bubble, and to
        // check that it has gone.
        for (DialogItem* row : dialog->rows())
            if (row->isUnsent())
                return row;
        return nullptr;
    }

    static TouchArea* deleteButtonOf(Write write, Node* win)
    {
        // Meant for the writes that open an editor with a delete button: SlotDelete for the slot,
        // BlogChange or BlogDelete for the blog. Another window would make the cast null.
        if (write == Write::SlotDelete)
            return qobject_cast<EditScheduleWin*>(win)->deleteBn;
        return qobject_cast<EditBlogWin*>(win)->deleteBn;
    }

    // A failed QVERIFY2 leaves only this function, so the call stands last in init, where nothing
    // after it depends on the sign-in.
    void signIn() { QVERIFY2(signInDemoDoctor(), "the demo doctor could not sign in"); }

    // Opens the window of `write` as the app does and fills it, ready to send.
    Node* openAndFill(Write write)
    {
        // The counter goes up with each window and is not reset between tests, so the texts run 写入
        // 1, 写入 2 and so on. As the server keeps its data, this is what lets storedCopies expect
        // exactly one.
        m_typed = QStringLiteral("写入 %1").arg(++m_writes);
        switch (write) {
        case Write::SlotAdd: {
            auto* win = openFromMenu<IncreaseTimeWin>(&NewPageWin::addTimeBn);
            // Each write gets a day of its own, so two test slots do not overlap: the third write
            // lands 23 days ahead, the fourth 24.
            const QDate day = QDate::currentDate().addDays(20 + m_writes);
            fill(win->form(), {day.toString(Qt::ISODate), "21:00", "30", "50", m_typed});
            return win;
        }
        case Write::SlotChange:
        case Write::SlotDelete:
            // The slot is first stored on the server and then opened. An existing one might be
            // booked and so refuse the change or the delete.
            return openSecond(new EditScheduleWin(freshSlot()));
        case Write::MemoSave: {
            auto* memo = new PreDiagnosisMemo(firstBooking());
            // The text is typed only after loading, so that what the server sends for the memo
            // cannot mix with it.
            AppFixture::waitFor([memo] { return memo->isLoaded(); });
            memo->contentTxt->setText(m_typed);
            return memo;
        }
        case Write::BlogPublish: {
            auto* win = openFromMenu<WriteBlogWin>(&NewPageWin::addBlogBn);
            win->titleTxt->setText(m_typed);
            win->contentTxt->setText(QStringLiteral("正文"));
            return win;
        }
        case Write::BlogChange:
        case Write::BlogDelete: {
            // The list is asked for each time, as an earlier delete may have taken the blog that
            // used to be first. The editor keeps the loaded texts, so a change sends them back as
            // they came.
            auto* win = new EditBlogWin(firstId(ServerReplies::articleList(Kind::Blog), "id").toLongLong());
            openSecond(win);
            AppFixture::waitFor([win] { return win->isLoaded(); });
            return win;
        }
        case Write::VideoPublish: {
            auto* win = openFromMenu<ReleaseVideoWin>(&NewPageWin::addVideoBn);
            win->titleTxt->setText(m_typed);
            // The number makes each link a new one, like the titles.
            win->linkTxt->setText(QStringLiteral("https://v.example/%1.mp4").arg(m_writes));
            return win;
        }
        case Write::WordSave: {
            auto* win = openFromMenu<IncreaseWordWin>(&NewPageWin::addWordBn);
            win->titleTxt->setText(m_typed);
            win->contentTxt->setText(QStringLiteral("常用回复"));
            return win;
        }
        case Write::Answer: {
            auto* win = new QuestionContentWin(GlobalConstant::myThirdWin, firstQuestion());
            AppFixture::settled();
            win->txtAnswer->setText(m_typed);
            return win;
        }
        case Write::Message: {
            DialogServiceWin* win = openDialog();
            AppFixture::settled();
            win->mDialogFooter->mDialogFooterText.txtDialog->setText(m_typed);
            win->mDialogFooter->rejustText();
            return win;
        }
        case Write::PictureMessage: {
            DialogServiceWin* win = openDialog();
            // The old pictures have to be loaded before they are counted. Otherwise they would
            // raise the later count without any new message.
            AppFixture::waitFor([win] { return win->curPage() > 1 || win->isEnd(); });
            m_picturesBefore = showsPictures(win);
            return win;
        }
        }
        // Not reached for the values above. Tests check the window for null before they use it.
        return nullptr;
    }

    // Sends what the window of `write` holds, as its button does.
    void send(Write write, Node* win)
    {
        // Goes through the real buttons, so the window's own checks and its way of sending are
        // part of the test. `win` must be the window that openAndFill returned for the same write.
        switch (write) {
        case Write::SlotAdd:
            m_f->click(qobject_cast<IncreaseTimeWin*>(win)->form()->saveBn);
            break;
        case Write::SlotChange:
            m_f->click(qobject_cast<EditScheduleWin*>(win)->saveBn);
            break;
        case Write::SlotDelete:
        case Write::BlogDelete:
            // Deleting takes two taps: the button opens the question, and only the answer sends
            // the request.
            m_f->click(deleteButtonOf(write, win));
            confirm();
            break;
        case Write::MemoSave:
            m_f->click(qobject_cast<PreDiagnosisMemo*>(win)->saveBn);
            break;
        case Write::BlogPublish:
            m_f->click(qobject_cast<WriteBlogWin*>(win)->saveBn);
            break;
        case Write::BlogChange:
            m_f->click(qobject_cast<EditBlogWin*>(win)->saveBn);
            break;
        case Write::VideoPublish:
            m_f->click(qobject_cast<ReleaseVideoWin*>(win)->saveBn);
            break;
        case Write::WordSave:
            m_f->click(qobject_cast<IncreaseWordWin*>(win)->saveBn);
            break;
        case Write::Answer:
            m_f->click(qobject_cast<QuestionContentWin*>(win)->mQuestionAnswerSubmit);
            break;
        case Write::Message: {
            // A text that failed waits in its bubble, which sends it again.
            auto* dialog = qobject_cast<DialogServiceWin*>(win);
            if (DialogItem* row = unsentRow(dialog))
                m_f->click(row->bnChosen);
            else
                m_f->click(dialog->mDialogFooter->mDialogFooterText.mDialogTextSend);
            break;
        }
        case Write::PictureMessage: {
            // The picture is made on the spot and handed over as a chosen file would be. A later
            // call writes over the same file, and the directory lasts as long as the test object.
            const QString file = m_pictures.filePath(QStringLiteral("photo.jpg"));
            QImage photo(400, 300, QImage::Format_RGB32);
            photo.fill(Qt::darkCyan);
            QVERIFY(photo.save(file, "JPEG"));
            qobject_cast<DialogServiceWin*>(win)->getMediaData(file);
            break;
        }
        }
    }

    void confirm()
    {
        // Fails here when the delete button opened no question, before the null pointer is used.
        QVERIFY(GlobalConstant::myConfirmWin);
        m_f->click(GlobalConstant::myConfirmWin->mConfirmOK());
    }

    int reloads(Shown shown) const
    {
        // The cases without a counting list give 0. There is no default, so the compiler can warn
        // when a new value of Shown is left out.
        switch (shown) {
        case Shown::Schedule:
            return m_schedule->reloads;
        case Shown::Blogs:
            return m_blogs->reloads;
        case Shown::Videos:
            return m_videos->reloads;
        case Shown::Nothing:
        case Shown::Dialog:
            break;
        }
        return 0;
    }

    // `entry` names the menu button as a pointer to member. The cast gives null when that button
    // opened another kind of window, so a wrong pairing of W and entry shows at once.
    template <typename W> W* openFromMenu(TouchArea* NewPageWin::*entry)
    {
        return qobject_cast<W*>(openFromNewPageMenu(*m_f, entry));
    }

    // First lets the opening finish, then waits for the window's own requests, so the caller gets
    // a window that is ready for taps.
    Node* openSecond(Node* win)
    {
        GlobalConstant::mySecondWin->openWin(win);
        m_f->clock().advance(CLOSED);
        AppFixture::settled();
        return win;
    }

    DialogServiceWin* openDialog()
    {
        // Takes the first patient of the message list on each call. This is what makes a dialog
        // opened again show the same patient.
        auto* win = new DialogServiceWin(firstId(ServerReplies::doctorMessage(), "uid"));
        GlobalConstant::mySecondWin->openWin(win);
        // Waits longer than for other windows, because the footer needs its switching time on top
        // of the opening. The history may still be loading; callers that need it wait for it
        // themselves.
        m_f->clock().advance(CLOSED + 3 * DialogFooter::SWITCH_MS);
        return win;
    }

    // The dialog with the same patient, opened again while the message is out; once it shows its history.
    DialogServiceWin* reopenDialog()
    {
        DialogServiceWin* win = openDialog();
        // Either sign will do: the page counter has moved past the first page, or the history is
        // so short that its end is already reached.
        AppFixture::waitFor([win] { return win->curPage() > 1 || win->isEnd(); });
        return win;
    }

    // How many bubbles of `type` `dialog` shows.
    static int showsOfType(const DialogServiceWin* dialog, int type)
    {
        // Rows without an item id are left out. A bubble still waiting to be sent therefore cannot
        // be taken for a message that the server has stored.
        const QList<DialogItem*> rows = dialog->rows();
        return int(std::count_if(rows.cbegin(), rows.cend(), [type](const DialogItem* row) {
            return row->myType() == type && !row->myItemID().isEmpty();
        }));
    }
    static int showsPictures(const DialogServiceWin* dialog) { return showsOfType(dialog, DialogItem::PICTURE); }
    static int showsVoices(const DialogServiceWin* dialog) { return showsOfType(dialog, DialogItem::VOICE); }

    // `count` silent MPEG-1 layer III frames (128 kbit/s, 44.1 kHz), as a recording starts.
    static QByteArray mpegFrames(int count)
    {
        // The length follows from the format: 144 * 128000 / 44100 is 417.9, cut to 417 bytes
        // without padding. The 8 frames used by the tests make 3336 bytes, about 0.2 seconds of
        // sound.
        QByteArray frame(417, '\0');
        frame[0] = char(0xFF);
        frame[1] = char(0xFB);
        frame[2] = char(0x90);
        return frame.repeated(count);
    }

    static bool shows(const DialogServiceWin* dialog, const QString& text)
    {
        // Not every row has a text part, so the pointer is checked first. The whole text has to
        // match, not a piece of it.
        for (const DialogItem* row : dialog->rows())
            if (row->txtContent && row->txtContent->text() == text)
                return true;
        return false;
    }

    static void fill(ScheduleForm* form, const QStringList& texts)
    {
        // The texts have to come in this order: day, begin, duration, price, remark. At most five
        // may be given, as nothing guards the array against more.
        TextEntry* fields[] = {form->dayTxt, form->beginTimeTxt, form->durationTxt, form->priceTxt, form->remarkTxt};
        for (int i = 0; i < texts.size(); ++i)
            fields[i]->setText(texts[i]);
    }

    // A slot no patient has booked, which may be changed and deleted.
    QString freshSlot()
    {
        // Starts at 08:00, while the slots typed into the form start at 21:00. Even when the days
        // meet, as with 20 + 22 and 40 + 2, the times stay apart.
        const BookingEndpoints::ScheduleFields slot{QDate::currentDate().addDays(40 + m_writes).toString(Qt::ISODate),
                                                    QStringLiteral("08:00"), QStringLiteral("30"), QStringLiteral("50"),
                                                    m_typed};
        AppFixture::ask<AcceptedReply>([slot](Lifetime life, ReplyOk<AcceptedReply> ok, GetNetData::Fail fail) {
            BookingEndpoints::addSchedule(slot, life, ok, fail);
        });
        // The slot is found again by its remark, which is unique to this write, because the editor
        // needs the server's id for it. If it was not stored, an empty id is returned.
        const QJsonObject list = AppFixture::askRaw<ScheduleListReply>(
            [](Lifetime life, ReplyOk<ScheduleListReply> ok, GetNetData::Fail fail) {
                BookingEndpoints::scheduleList(life, ok, fail);
            });
        for (const QJsonValue& row : rowsOf(list))
            if (row.toObject().value(QStringLiteral("remark")).toString() == m_typed)
                return ReplyMember::idOf(row.toObject(), QStringLiteral("sid")).value_or(QString());
        return {};
    }

    static qint64 firstBooking()
    {
        // The first booking in the list of untreated ones, or 0 if there is none.
        return firstId(AppFixture::askRaw<UntreatedBookingsReply>(
                           [](Lifetime life, ReplyOk<UntreatedBookingsReply> ok, GetNetData::Fail fail) {
                               BookingEndpoints::untreatedBookings(life, ok, fail);
                           }),
                       "oid")
            .toLongLong();
    }

    static uint firstQuestion()
    {
        // Goes by way of the first tab and its first page. As long as nothing changes that order,
        // repeated calls give the same question, which storedCopies relies on.
        const QString tab = firstId(ServerReplies::tabList(), "id");
        return firstId(ServerReplies::questionList(tab.toLongLong(), 1), "qid").toUInt();
    }

    // Declared before the handle that installs it. Members are destroyed in reverse order, so the
    // fake is taken out of the slot before it goes itself.
    FakeVoiceDevices m_devices;
    ServiceSlot<VoiceDevices>::Installed m_devicesInstalled;
    std::unique_ptr<DataServerProcess> m_server;
    // Made anew for each data row, while the server above lasts for the whole class.
    std::unique_ptr<AppFixture> m_f;
    // These three are made in init and added to the stage there. The pointers are kept for reading
    // the counters and are not deleted here.
    CountingSchedule* m_schedule = nullptr;
    CountingColumn* m_blogs = nullptr;
    CountingColumn* m_videos = nullptr;
    QString m_typed;
    QTemporaryDir m_pictures;
    // Set when the dialog for a picture message is opened, and valid for that data row only.
    int m_picturesBefore = 0;
    // Keeps counting over all tests. Texts, days and links are built from it, so setting it back
    // would make new data collide with what the server already holds.
    int m_writes = 0;
};

QTEST_MAIN(TestWrites)
#include "tst_writes.moc"
