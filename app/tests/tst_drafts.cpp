// What the doctor types into the editors, forms, the chat input and the
// answer box is kept as a draft of the signed-in doctor: shown again when the
// window opens again, on disk within a second, given up only by the doctor's
// discard or a send, gone with the account; a late load of an editor keeps
// what the doctor typed and picked.
#include "AppFixture.h"
#include "AppSteps.h"
#include "FakeMediaPicker.h"
#include "FakeVoiceDevices.h"
#include "FaultCheck.h"
#include "ScriptedHttpServer.h"
#include "TemporaryLocalStore.h"
#include "TimedStreamPlayer.h"
#include "TimedWavPlayer.h"
#include "WavFileMicrophone.h"

#include "display/TextEntry.h"
#include "display/TouchArea.h"
#include "main/BackKeyRules.h"
#include "static/CameraWin.h"
#include "static/CommonInfoBall.h"
#include "static/GetNetData.h"
#include "static/GlobalConstant.h"
#include "static/input/Draft.h"
#include "store/AccountData.h"
#include "store/DraftStore.h"
#include "win/ConfirmWin.h"
#include "win/HeaderWin.h"
#include "win/QuestionContentWin.h"
#include "win/header/NewPageWin.h"
#include "win/header/newPage/IncreaseTimeWin.h"
#include "win/header/newPage/IncreaseWordWin.h"
#include "win/header/newPage/ReleaseSoundWin.h"
#include "win/header/newPage/ReleaseVideoWin.h"
#include "win/header/newPage/WriteBlogWin.h"
#include "win/secondWin/DialogServiceWin.h"
#include "win/secondWin/EditBlogWin.h"
#include "win/secondWin/EditScheduleWin.h"
#include "win/secondWin/EditSoundWin.h"
#include "win/secondWin/EditVideoWin.h"
#include "win/secondWin/SecondLayerWin.h"
#include "win/secondWin/dialog/DialogFooter.h"
#include "win/secondWin/post/PostPictureStrip.h"
#include "win/secondWin/post/SoundForm.h"
#include "win/secondWin/schedule/ScheduleForm.h"
#include "win/thirdWin/PreDiagnosisMemo.h"
#include "win/thirdWin/ThirdLayerWin.h"
#include "win/topmostWin/TopmostMc.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QProcess>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

constexpr qint64 FRAME = ManualScheduler::FRAME_MS;
// How far the manual clock is moved after a window opens or is taken down. The extra frame carries
// the clock past 200 instead of stopping exactly on it.
constexpr qint64 EASED = 200 + FRAME;
// Environment variable that turns this test program into the child of draftSurvivesAKill(). Its
// value is the data directory, so one variable carries both the role and the path.
const char* const KilledChild = "TSR_DRAFTS_KILLED_CHILD";
// The account that init() and both processes of the kill test enter. The drafts are found again
// only under the same id; draftsGoWithTheAccount() uses "8" as the other doctor.
const QString Doctor = QStringLiteral("7");
const QString Script = QStringLiteral("/quorina/");

// One window that keeps a draft: how it opens, its text field and how the
// doctor leaves it (none for the windows that keep their draft silently).
struct WindowCase {
    // Becomes the name of the test row, so it has to differ from the other cases.
    QString name;
    // Top-level member of the drafts file, the one onDisk() looks up.
    QString key;
    // Member inside that draft which holds the text of `entry`; the two have to name the same
    // field, since tests type into one and read the other.
    QString field;
    // Builds a new window on each call. It can return while the window's requests are still out;
    // opened() waits for them, the late-load tests do not.
    std::function<Node*(AppFixture&)> open;
    // Casts the node to the class its own row opens, so it must only be given a window from the
    // same row.
    std::function<TextEntry*(Node*)> entry;
    // An empty function marks a window that closes without a question. Test it as a bool before
    // calling it: calling an empty std::function throws.
    std::function<void(AppFixture&, Node*)> leave;
};

// The menu button is passed as a pointer to member, so a row can name it before any menu exists.
// The result is nullptr when the window that opened is not a W.
template <class W> W* fromMenu(AppFixture& f, TouchArea* NewPageWin::*button)
{
    return qobject_cast<W*>(openFromNewPageMenu(f, button));
}

// Needs the main frame that init() builds. Returns the window with its own type, so callers can
// reach its members without a cast.
template <class W> W* inSecondLayer(W* win, AppFixture& f)
{
    GlobalConstant::mySecondWin->openWin(win);
    f.clock().advance(EASED);
    return win;
}

// The centre is taken in the node's own coordinates and then mapped to the screen, so the node has
// to be in its final place: move the clock past the opening before tapping.
void tap(AppFixture& f, const Node* node)
{
    f.click(node->mapToScreen(node->localBounds().center()));
}

// The unused parameters are there to fit WindowCase::leave.
void backKey(AppFixture&, Node*)
{
    BackKeyRules::apply();
}

void headerBack(AppFixture& f, Node*)
{
    tap(f, GlobalConstant::myHeaderWin->backBn);
}

// Built once and kept for the whole run, so references to its rows stay valid. The functions
// receive the AppFixture as an argument because each test has a new one. Tests refer to rows by
// position: 0 for the new blog post, 3, 5 and 9 for the sends, 5 to 9 for the late loads. A new
// row belongs at the end, or those numbers must be moved along.
const QList<WindowCase>& windowCases()
{
    static const QList<WindowCase> cases = {
        {"new blog post, cancel", "post/1/new", "title",
         [](AppFixture& f) -> Node* { return fromMenu<WriteBlogWin>(f, &NewPageWin::addBlogBn); },
         [](Node* w) { return qobject_cast<WriteBlogWin*>(w)->titleTxt; },
         [](AppFixture& f, Node* w) { tap(f, qobject_cast<WriteBlogWin*>(w)->cancellBn); }},
        {"new video post, back key", "post/3/new", "link",
         [](AppFixture& f) -> Node* { return fromMenu<ReleaseVideoWin>(f, &NewPageWin::addVideoBn); },
         [](Node* w) { return qobject_cast<ReleaseVideoWin*>(w)->linkTxt; }, backKey},
        {"new sound post, cancel", "post/2/new", "title",
         [](AppFixture& f) -> Node* { return fromMenu<ReleaseSoundWin>(f, &NewPageWin::addSoundBn); },
         [](Node* w) { return qobject_cast<ReleaseSoundWin*>(w)->form()->titleTxt; },
         [](AppFixture& f, Node* w) { tap(f, qobject_cast<ReleaseSoundWin*>(w)->cancellBn); }},
        {"word form, cancel", "word/new", "content",
         [](AppFixture& f) -> Node* { return fromMenu<IncreaseWordWin>(f, &NewPageWin::addWordBn); },
         [](Node* w) { return qobject_cast<IncreaseWordWin*>(w)->contentTxt; },
         [](AppFixture& f, Node* w) { tap(f, qobject_cast<IncreaseWordWin*>(w)->cancellBn); }},
        {"add slot, cancel", "slot/new", "remark",
         [](AppFixture& f) -> Node* { return fromMenu<IncreaseTimeWin>(f, &NewPageWin::addTimeBn); },
         [](Node* w) { return qobject_cast<IncreaseTimeWin*>(w)->form()->remarkTxt; },
         [](AppFixture& f, Node* w) { tap(f, qobject_cast<IncreaseTimeWin*>(w)->form()->cancellBn); }},
        {"blog editor, header back", "post/1/7", "content",
         [](AppFixture& f) -> Node* { return inSecondLayer(new EditBlogWin(7), f); },
         [](Node* w) { return qobject_cast<EditBlogWin*>(w)->contentTxt; }, headerBack},
        {"video editor, header back", "post/3/7", "title",
         [](AppFixture& f) -> Node* { return inSecondLayer(new EditVideoWin(7), f); },
         [](Node* w) { return qobject_cast<EditVideoWin*>(w)->titleTxt; }, headerBack},
        {"sound editor, back key", "post/2/7", "title",
         [](AppFixture& f) -> Node* { return inSecondLayer(new EditSoundWin(7), f); },
         [](Node* w) { return qobject_cast<EditSoundWin*>(w)->form()->titleTxt; }, backKey},
        {"slot editor, header back", "slot/9", "remark",
         [](AppFixture& f) -> Node* { return inSecondLayer(new EditScheduleWin(QStringLiteral("9")), f); },
         [](Node* w) { return qobject_cast<EditScheduleWin*>(w)->form()->remarkTxt; }, headerBack},
        {"memo, cancel", "memo/57", "content",
         [](AppFixture& f) -> Node* {
             // The memo is not passed through openWin() as the editors are; constructing it is
             // enough, and only the clock has to be moved.
             auto* memo = new PreDiagnosisMemo(57);
             f.clock().advance(EASED);
             return memo;
         },
         [](Node* w) { return qobject_cast<PreDiagnosisMemo*>(w)->contentTxt; },
         [](AppFixture& f, Node* w) { tap(f, qobject_cast<PreDiagnosisMemo*>(w)->cancelBn); }},
        {"dialog input",
         "dialog/31",
         "text",
         [](AppFixture& f) -> Node* { return inSecondLayer(new DialogServiceWin(QStringLiteral("31")), f); },
         [](Node* w) { return qobject_cast<DialogServiceWin*>(w)->mDialogFooter->mDialogFooterText.txtDialog; },
         {}},
        {"answer box",
         "answer/12",
         "text",
         [](AppFixture& f) -> Node* {
             // The layer is handed to the constructor here, so this row does not go through
             // inSecondLayer() either.
             auto* win = new QuestionContentWin(GlobalConstant::myThirdWin, 12);
             f.clock().advance(EASED);
             return win;
         },
         [](Node* w) { return qobject_cast<QuestionContentWin*>(w)->txtAnswer; },
         {}},
    };
    return cases;
}

// Adds the "index" column that rowCase() fetches. With `askingOnly` the rows without a `leave` are
// dropped, which leaves the first ten of the twelve.
void addWindowRows(bool askingOnly = false)
{
    QTest::addColumn<int>("index");
    // The index stays the position in windowCases() even when rows are skipped, so it can be used
    // there directly.
    for (int i = 0; i < windowCases().size(); ++i)
        if (!askingOnly || windowCases().at(i).leave)
            QTest::newRow(qPrintable(windowCases().at(i).name)) << i;
}

// The drafts file as a reader that shares nothing with the app finds it.
QJsonObject onDisk(const QString& key)
{
    QFile file(AccountData::filePath(DraftStore::FILE_NAME));
    // A missing file, broken JSON and an absent key all give an empty object. So isEmpty() reads
    // as "no draft kept", and value() on the result gives an empty string.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object().value(key).toObject();
}

QByteArray json(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Two ways of being closed: the QPointer is null once the node is deleted, and a node that was
// taken down but still awaits deletion reports isReleased().
bool isOpen(const QPointer<Node>& win)
{
    return win && !win->isReleased();
}

} // namespace

// Each test gets its own store, app and server from init(), with the doctor signed in and the main
// frame built. The app's time moves when a test advances the clock, while replies are awaited with
// settled() or waitFor(). A test can therefore look at the disk between a key and its write, or
// act while a reply is held.
class TestDrafts : public QObject {
    Q_OBJECT

private slots:
    // One real JPEG serves the whole class: it is uploaded, picked as a thumbnail and sent back as
    // the body of pictures.
    void initTestCase()
    {
        QVERIFY(m_pictures.isValid());
        QImage photo(64, 48, QImage::Format_RGB32);
        photo.fill(QColor(0x1f, 0x8f, 0x8a));
        QVERIFY(photo.save(photoFile(), "JPEG"));
    }

    // The order counts: the temporary store is there before the app, the server before signInAt()
    // needs its address, and the account is entered before the main frame is built.
    // draftSurvivesAKill() repeats the last steps in the same order.
    void init()
    {
        m_store = std::make_unique<TemporaryLocalStore>();
        m_f = std::make_unique<AppFixture>();
        m_devicesInstalled = VoiceDevices::slot.install(&m_devices);
        m_pickerInstalled = MediaPicker::slot.install(&m_picker);
        m_server = std::make_unique<ScriptedHttpServer>();
        signInAt(m_server->baseUrl(), Doctor);
        AccountData::enter(Doctor);
        buildMainFrame();
    }

    void cleanup()
    {
        // Held replies go out first, otherwise settled() would wait for answers that cannot come.
        m_server->releaseHeld();
        // Only remembered here and checked in the last line: a failing QVERIFY2 returns at once
        // and would skip the rest of the teardown.
        const bool settled = AppFixture::settled();
        // Requests still alive are run into their timeout while the app and its clock exist.
        if (GetNetData::liveCount() != 0)
            m_f->clock().advance(GetNetData::TIMEOUT_MS);
        // The app goes first, then the deletions it left pending, and only then the fakes and the
        // server it was using. The store stays until the account has been left.
        m_f.reset();
        AppFixture::flushDeletes();
        m_devicesInstalled.uninstall();
        m_pickerInstalled.uninstall();
        m_server.reset();
        AccountData::leave();
        m_store.reset();
        QVERIFY2(settled, "every request had its answer");
    }

    void reopenedWindowShowsWhatWasTyped_data() { addWindowRows(); }
    void reopenedWindowShowsWhatWasTyped()
    {
        const WindowCase& c = rowCase();
        QVERIFY(openAndType(c, QStringLiteral("复诊前空腹")));
        closeEverything();

        // A new window object from the same opener, so the text can only come from the draft and
        // not from the entry that was typed into.
        Node* again = opened(c);
        QVERIFY(again);
        QCOMPARE(c.entry(again)->text(), QStringLiteral("复诊前空腹"));
    }

    // Typing that never pauses still reaches the disk within a second of each key.
    void typedTextIsOnDiskWithinASecond_data() { addWindowRows(); }
    // Ten keys come 300 ms apart. A timer restarted by every key would never fire during the
    // typing, so this fails unless the write is counted from the first unsaved key.
    void typedTextIsOnDiskWithinASecond()
    {
        const WindowCase& c = rowCase();
        Node* win = opened(c);
        QVERIFY(win);
        TextEntry* entry = c.entry(win);
        QString typed;
        for (int key = 0; key < 10; ++key) {
            typed += QChar(u'a' + key);
            entry->setText(typed);
            m_f->clock().advance(300);
            // Keys older than a second are on disk.
            const QString kept = onDisk(c.key).value(c.field).toString();
            // For key = 3 the clock stands at 1200 ms and "abcd" is typed: "a" is 1200 ms old and
            // must be on disk, "b" is 900 ms old and may be missing. Hence at least 4 - 3 = 1
            // character. What is there must be a beginning of the typed text, so an older state
            // passes and a different text does not.
            if (key >= 3)
                QVERIFY2(typed.startsWith(kept) && kept.size() >= typed.size() - 3,
                         qPrintable(QStringLiteral("typed %1, on disk %2").arg(typed, kept)));
        }
        // After the last key one more write interval has to bring the rest.
        m_f->clock().advance(Draft::WRITE_MS);
        QCOMPARE(onDisk(c.key).value(c.field).toString(), typed);
    }

    void goingToTheBackgroundWritesAtOnce_data() { addWindowRows(); }
    void goingToTheBackgroundWritesAtOnce()
    {
        const WindowCase& c = rowCase();
        QVERIFY(openAndType(c, QStringLiteral("血压")));
        // The clock has not been moved since the typing, so nothing is written yet. This shows
        // that the text found below was written by going to the background and not by the timer.
        QVERIFY(onDisk(c.key).isEmpty());
        m_f->app().sendToBackground();
        QCOMPARE(onDisk(c.key).value(c.field).toString(), QStringLiteral("血压"));
    }

    // Two rows for each window that has a `leave`, one for each answer to the question.
    void leavingWithChangesAsks_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("discard");
        for (int i = 0; i < windowCases().size(); ++i) {
            if (!windowCases().at(i).leave)
                continue;
            const QString name = windowCases().at(i).name;
            // 放弃 (discard) is the OK button of the question, 继续编辑 (go on editing) its cancel
            // button.
            QTest::newRow(qPrintable(name + QStringLiteral(": 放弃"))) << i << true;
            QTest::newRow(qPrintable(name + QStringLiteral(": 继续编辑"))) << i << false;
        }
    }
    void leavingWithChangesAsks()
    {
        QFETCH(bool, discard);
        const WindowCase& c = rowCase();
        // A QPointer, because discarding deletes the window and the checks below still ask about
        // it.
        const QPointer<Node> win = openAndType(c, QStringLiteral("未完"));
        QVERIFY(win);
        // The draft is put on disk first, so a discard has to remove a stored draft and not merely
        // drop a write that was still due.
        m_f->clock().advance(Draft::WRITE_MS);
        QVERIFY(!onDisk(c.key).isEmpty());

        c.leave(*m_f, win);
        ConfirmWin* question = GlobalConstant::myConfirmWin;
        QVERIFY(question);
        QCOMPARE(question->message(), Draft::LEAVE_QUESTION);
        // Gives the question time to open before its button is tapped. The window behind it must
        // stay open until the doctor has answered.
        m_f->clock().advance(EASED);
        QVERIFY(isOpen(win));
        tap(*m_f, discard ? question->mConfirmOK() : question->mConfirmCancel());
        // Time for both the question and the window to go; the pending deletions are then carried
        // out, so the pointers checked below are up to date.
        m_f->clock().advance(2 * EASED);
        AppFixture::flushDeletes();
        QVERIFY(!GlobalConstant::myConfirmWin);
        // Window and draft share one fate: discard closes the one and removes the other, going on
        // keeps both.
        QCOMPARE(isOpen(win), !discard);
        QCOMPARE(onDisk(c.key).isEmpty(), discard);
        // The file alone does not prove the discard: a draft still held in memory would show up
        // again in the reopened window.
        if (discard) {
            closeEverything();
            Node* again = opened(c);
            QVERIFY(again);
            QCOMPARE(c.entry(again)->text(), QString());
        } else {
            QCOMPARE(c.entry(win)->text(), QStringLiteral("未完"));
        }
    }

    // Typing and then taking it all back is no change: the window closes as before.
    void leavingWithoutChangesClosesAtOnce_data() { addWindowRows(true); }
    void leavingWithoutChangesClosesAtOnce()
    {
        const WindowCase& c = rowCase();
        const QPointer<Node> win = opened(c);
        QVERIFY(win);
        TextEntry* entry = c.entry(win);
        // The text the window opened with is what counts as unchanged, so it is put back instead
        // of clearing the field.
        const QString shown = entry->text();
        entry->setText(shown + QStringLiteral("x"));
        entry->setText(shown);
        c.leave(*m_f, win);
        QVERIFY(!GlobalConstant::myConfirmWin);
        m_f->clock().advance(2 * EASED);
        // Deletions are not flushed here, so the pointer may still be set; isOpen() then goes by
        // isReleased().
        QVERIFY(!isOpen(win));
        // The clock has moved since the typing, and still no draft may have been written for text
        // that was taken back.
        QVERIFY(onDisk(c.key).isEmpty());
    }

    // The chat input and the answer box are no editors: the back key closes them and the draft stays.
    void inputsKeepTheirDraftSilently_data()
    {
        // The reverse of addWindowRows(true): the rows without a `leave`, which are the dialog
        // input and the answer box.
        QTest::addColumn<int>("index");
        for (int i = 0; i < windowCases().size(); ++i)
            if (!windowCases().at(i).leave)
                QTest::newRow(qPrintable(windowCases().at(i).name)) << i;
    }
    void inputsKeepTheirDraftSilently()
    {
        const WindowCase& c = rowCase();
        const QPointer<Node> win = openAndType(c, QStringLiteral("明天来复查"));
        QVERIFY(win);
        // The back key is used directly because `leave` is empty in these rows.
        BackKeyRules::apply();
        QVERIFY(!GlobalConstant::myConfirmWin);
        m_f->clock().advance(2 * EASED);
        AppFixture::flushDeletes();
        QVERIFY(!isOpen(win));
        QCOMPARE(onDisk(c.key).value(c.field).toString(), QStringLiteral("明天来复查"));
    }

    // Also when the window was closed while the reply was still out: no question then, and the
    // draft stays until the server's answer.
    void aSendTheServerTookRemovesTheDraft_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("closedFirst");
        // Positions in windowCases() with the script each window saves to: the word form, the blog
        // editor and the memo. tapSave() has to know each window listed here.
        const QList<std::pair<int, QString>> sends = {
            {3, "add_database.php"}, {5, "modify_article.php"}, {9, "save_booking_backup.php"}};
        for (const auto& [index, script] : sends) {
            const QString name = windowCases().at(index).name;
            QTest::newRow(qPrintable(name)) << index << script << false;
            QTest::newRow(qPrintable(name + QStringLiteral(", closed before the reply"))) << index << script << true;
        }
    }
    void aSendTheServerTookRemovesTheDraft()
    {
        QFETCH(QString, script);
        QFETCH(bool, closedFirst);
        const WindowCase& c = rowCase();
        // A delay of -1 holds the reply until releaseHeld(), which leaves room to close the window
        // in between; 0 answers at once.
        m_server->script(Script + script,
                         {.body = json({{"result", 1}, {"msg", ""}, {"id", 8}}), .delayMs = closedFirst ? -1 : 0});
        // The blog editor and the memo load when they open, and opened() waits for that, so these
        // replies have to be in place before openAndType().
        m_server->json(Script + "doctor_article_details.php", articleDetails());
        m_server->json(Script + "doctor_booking_backup.php", json({{"result", 1}, {"content", ""}}));
        const QPointer<Node> win = openAndType(c, QStringLiteral("随访"));
        QVERIFY(win);
        // The word form has a second field, so it is sent with both its title and its content
        // filled.
        if (auto* word = qobject_cast<IncreaseWordWin*>(win.data()))
            word->titleTxt->setText(QStringLiteral("标题"));
        tapSave(win);
        // The request must have reached the server before the window is closed; otherwise the
        // closing would be tested without a send under way.
        QVERIFY(AppFixture::waitFor([this, script] { return m_server->arrivals(Script + script) == 1; }));
        if (closedFirst) {
            BackKeyRules::apply();
            QVERIFY(!GlobalConstant::myConfirmWin);
            m_f->clock().advance(2 * EASED);
            QVERIFY(!isOpen(win));
            // Until the reply is in, the send may still fail, so the text has to stay on disk
            // although the window is gone.
            QCOMPARE(onDisk(c.key).value(c.field).toString(), QStringLiteral("随访"));
            m_server->releaseHeld();
        }
        QVERIFY(AppFixture::settled());
        // The clock is not moved between the reply and this check: the draft has to leave the disk
        // with the reply, not with a later timed write.
        QVERIFY(onDisk(c.key).isEmpty());
        m_f->clock().advance(2 * EASED);
        // Without `closedFirst` nobody closed the window, so this also checks that a successful
        // save closes it.
        QVERIFY(!isOpen(win));
    }

    // The drafts belong to the doctor signed in: another doctor, or signing out, takes them away.
    void draftsGoWithTheAccount_data()
    {
        QTest::addColumn<bool>("signOut");
        QTest::newRow("another doctor signs in") << false;
        QTest::newRow("sign-out") << true;
    }
    void draftsGoWithTheAccount()
    {
        QFETCH(bool, signOut);
        // One window is enough here, since the check is on the drafts file as a whole.
        const WindowCase& c = windowCases().at(0);
        QVERIFY(openAndType(c, QStringLiteral("草稿")));
        m_f->clock().advance(Draft::WRITE_MS);
        // Taken while the first doctor is signed in and kept, so the check below looks at this
        // doctor's file and not at a path asked for after the switch.
        const QString file = AccountData::filePath(DraftStore::FILE_NAME);
        QVERIFY(QFile::exists(file));
        // The windows go before the account changes, so no open entry carries the first doctor's
        // text across.
        closeEverything();

        // Both rows end with the second doctor entering; they differ only in whether the first one
        // left beforehand.
        if (signOut)
            AccountData::leave();
        AccountData::enter(QStringLiteral("8"));
        QVERIFY(!QFile::exists(file));
        QCOMPARE(c.entry(opened(c))->text(), QString());
        closeEverything();
        // The first doctor back finds nothing of before either.
        AccountData::enter(Doctor);
        QCOMPARE(c.entry(opened(c))->text(), QString());
    }

    // A load that comes after the doctor typed fills the other fields and leaves the typed one.
    void lateLoadKeepsTypedFields_data()
    {
        // `loadedField` is a field other than the typed one that the reply must fill; it is empty
        // for the windows where only the typed field is checked.
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("loadedField");
        QTest::addColumn<QString>("loadedText");
        // Empty: the post of articleDetails(), on the server of the test function.
        const QByteArray article;
        // Row 5 types into "content", so the load has to fill "title". The number must match the
        // window in windowCases().
        QTest::newRow("blog editor") << 5 << "doctor_article_details.php" << article << "title"
                                     << "旧标题";
        QTest::newRow("video editor") << 6 << "doctor_article_details.php" << article << "link"
                                      << "https://example.org/v";
        QTest::newRow("sound editor") << 7 << "doctor_article_details.php" << article << QString() << QString();
        QTest::newRow("slot editor") << 8 << "doctor_schedule_detail.php"
                                     << json({{"result", 1},
                                              {"date", "2015-06-01"},
                                              {"begintime", "09:00"},
                                              {"duration", "30"},
                                              {"price", "50"},
                                              {"remark", "旧备注"}})
                                     << "date"
                                     << "2015-06-01";
        QTest::newRow("memo") << 9 << "doctor_booking_backup.php" << json({{"result", 1}, {"content", "旧备忘"}})
                              << QString() << QString();
    }
    void lateLoadKeepsTypedFields()
    {
        QFETCH(QString, script);
        QFETCH(QByteArray, reply);
        QFETCH(QString, loadedField);
        QFETCH(QString, loadedText);
        const WindowCase& c = rowCase();
        // An empty reply stands for articleDetails(). The _data function runs before init(), when
        // there is no server yet whose address the picture links could carry. The reply is held so
        // that the typing comes first.
        m_server->script(Script + script, {.body = reply.isEmpty() ? articleDetails() : reply, .delayMs = -1});
        // Not opened(), which waits for all replies and could not finish while this one is held.
        Node* win = c.open(*m_f);
        // Makes sure the load is already under way when the doctor types, which is the order this
        // test is about.
        QVERIFY(AppFixture::waitFor([this, script] { return m_server->arrivals(Script + script) == 1; }));
        c.entry(win)->setText(QStringLiteral("医生写的"));
        m_server->releaseHeld();
        QVERIFY(AppFixture::settled());
        QCOMPARE(c.entry(win)->text(), QStringLiteral("医生写的"));
        if (!loadedField.isEmpty())
            QCOMPARE(entryNamed(win, loadedField)->text(), loadedText);
        // What the load brought is no change of the doctor's; what was typed is.
        m_f->clock().advance(Draft::WRITE_MS);
        // Loaded text must stay out of the draft; kept there, it would pass for the doctor's own
        // typing at the next opening.
        const QJsonObject kept = onDisk(c.key);
        QCOMPARE(kept.value(c.field).toString(), QStringLiteral("医生写的"));
        if (!loadedField.isEmpty())
            QVERIFY(!kept.contains(loadedField));
    }

    // The loaded pictures join after the doctor's; those past nine stay out, with the toast.
    void lateLoadPicturesJoinAfterTheDoctors()
    {
        // Raised before each use, so the uploads get 101, 102 and so on, well apart from the ids 5
        // and 6 of the loaded pictures.
        int stored = 100;
        m_server->respond(Script + "add_picture.php", [this, &stored](const ScriptedHttpServer::Request&) {
            ++stored;
            return ScriptedHttpServer::Answer{
                .body = json({{"result", 1}, {"msg", ""}, {"id", stored}, {"picture", m_server->url("/media/p.jpg")}})};
        });
        QFile photo(photoFile());
        QVERIFY(photo.open(QIODevice::ReadOnly));
        const QByteArray jpeg = photo.readAll();
        for (const char* shown : {"/media/p.jpg", "/media/5.jpg"})
            m_server->script(shown, {.body = jpeg, .contentType = "image/jpeg"});
        m_server->script(Script + "doctor_article_details.php", {.body = articleDetails(), .delayMs = -1});
        // The load is held, so the editor is opened without waiting for its requests.
        auto* win = inSecondLayer(new EditBlogWin(7), *m_f);
        PostPictureStrip* strip = win->pictureStrip();
        // Each upload is awaited before the next starts, which fixes the order of the ids compared
        // below.
        for (int i = 0; i < 8; ++i) {
            strip->upload(photoFile());
            QVERIFY(AppFixture::waitFor([strip, i] { return strip->ids().size() == i + 1; }));
        }
        // Any earlier toast is run out, so the text read below comes from the load.
        clearToast();
        m_server->releaseHeld();
        QVERIFY(AppFixture::settled());
        // Eight of the doctor's and two loaded make ten. Picture 5 takes the ninth place, picture
        // 6 finds no room and brings the toast.
        QCOMPARE(strip->ids(), (QList<uint>{101, 102, 103, 104, 105, 106, 107, 108, 5}));
        QCOMPARE(FaultCheck::toastText(), PostPictureStrip::LIMIT_REACHED);
        QCOMPARE(win->titleTxt->text(), QStringLiteral("旧标题"));

        // Reopened, the row is the doctor's as it was, and the load adds none twice.
        m_server->json(Script + "doctor_article_details.php", articleDetails());
        closeEverything();
        auto* again = inSecondLayer(new EditBlogWin(7), *m_f);
        QVERIFY(AppFixture::settled());
        // The draft already holds nine with 5 among them: the load must not add 5 again, and 6
        // still has no room.
        QCOMPARE(again->pictureStrip()->ids(), (QList<uint>{101, 102, 103, 104, 105, 106, 107, 108, 5}));
    }

    // The post failed to load; the doctor picks a thumbnail, and the load that saving asks for
    // again leaves it in place.
    void lateLoadKeepsAPickedThumbnail()
    {
        m_server->json(Script + "add_picture.php",
                       json({{"result", 1}, {"msg", ""}, {"id", 41}, {"picture", m_server->url("/media/41.jpg")}}));
        // A reply with result 0 leaves the editor open but not loaded.
        m_server->json(Script + "doctor_article_details.php", json({{"result", 0}, {"msg", "服务器忙"}}));
        auto* win = inSecondLayer(new EditVideoWin(7), *m_f);
        QVERIFY(AppFixture::settled());
        QVERIFY(!win->isLoaded());
        tap(*m_f, win->addThumbnailBn);
        // The chooser was added last, so it is the last child of the topmost layer. The cast gives
        // nullptr if something else is there.
        auto* chooser = qobject_cast<CameraWin*>(
            GlobalConstant::myTopmostMc->childAt(GlobalConstant::myTopmostMc->numChildren() - 1));
        QVERIFY(chooser);
        tap(*m_f, chooser->mPhoto);
        // The fake picker answers in place of the system's photo dialog.
        QVERIFY(m_picker.answer({MediaPicker::Outcome::Picked, photoFile()}));
        QVERIFY(AppFixture::waitFor([win] { return win->thumbnail()->thumbId() == 41; }));
        QVERIFY(AppFixture::settled());

        // The post now has a thumbnail of its own, number 9. With the 0 of articleDetails() the
        // test could not tell a load that keeps the doctor's pick from one that had nothing to
        // set.
        QJsonObject post = QJsonDocument::fromJson(articleDetails()).object();
        post.insert("thumbid", 9);
        post.insert("thumb", m_server->url("/media/9.jpg"));
        m_server->json(Script + "doctor_article_details.php", json(post));
        clearToast();
        // Saving an editor that is not loaded makes it ask for the post again; this is the late
        // load under test.
        tap(*m_f, win->saveBn);
        QVERIFY(AppFixture::waitFor([win] { return win->isLoaded(); }));
        QVERIFY(AppFixture::settled());
        // The title shows that the load was applied, so the thumbnail below was kept and not
        // merely missed.
        QCOMPARE(win->titleTxt->text(), QStringLiteral("旧标题"));
        QCOMPARE(win->thumbnail()->thumbId(), 41u);
        QCOMPARE(win->thumbnail()->thumbURL(), m_server->url("/media/41.jpg"));
    }

    // A process killed right after the draft's second still has it on the next start.
    void draftSurvivesAKill()
    {
        // Parent and child run this same function. The child is started with this test's name
        // alone and goes through init() too, so it has its own app and server before it moves to
        // the shared directory.
        if (qEnvironmentVariableIsSet(KilledChild)) {
            typeAndWaitToBeKilled();
            return;
        }
        // Owned by the parent, so the data stays after the child is killed.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(KilledChild, dir.path());
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {"draftSurvivesAKill"});
        QVERIFY(child.waitForStarted());
        QByteArray said;
        // The output is gathered in `said` because the line may arrive in pieces. The long limit
        // covers the start of a whole second process.
        QVERIFY(AppFixture::waitFor(
            [&child, &said] {
                said += child.readAllStandardOutput();
                return said.contains("typed\n");
            },
            60000));
        // kill() gives the child no chance to write anything on its way out, so what is found
        // later was on disk before.
        child.kill();
        QVERIFY(child.waitForFinished());
        // A child that had failed or run to its end would exit normally; this shows it was still
        // running when killed.
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        // The next start on that data directory, signed in as the same doctor.
        m_f.reset();
        m_store.reset();
        LocalStore::setDataDirectory(dir.path());
        m_f = std::make_unique<AppFixture>();
        signInAt(m_server->baseUrl(), Doctor);
        AccountData::enter(Doctor);
        buildMainFrame();
        const WindowCase& c = windowCases().at(0);
        QCOMPARE(c.entry(opened(c))->text(), QStringLiteral("被杀之前"));
        // `dir` is deleted when this function returns, so a new temporary store takes over before
        // cleanup() runs.
        m_store = std::make_unique<TemporaryLocalStore>();
    }

private:
    // The window of the row under test.
    static const WindowCase& rowCase()
    {
        // Reads the current row, so it works only in tests whose _data function added an "index"
        // column.
        QFETCH(int, index);
        return windowCases().at(index);
    }

    // Opens the window of `c` and types `text` into its field; nullptr when it did not open.
    Node* openAndType(const WindowCase& c, const QString& text)
    {
        // The text is set after the window's loads are answered, so it counts as a change to what
        // the window shows.
        Node* win = opened(c);
        if (win)
            c.entry(win)->setText(text);
        return win;
    }

    // Opens the window of `c` once its requests have had their answers.
    Node* opened(const WindowCase& c)
    {
        Node* win = c.open(*m_f);
        // nullptr means that a request stayed without an answer, or that the window did not open.
        // So never call this while a reply is held.
        return AppFixture::settled() ? win : nullptr;
    }

    void typeAndWaitToBeKilled()
    {
        // init() has already entered the account in the child's own temporary store; it is entered
        // again so that the draft goes to the directory the parent will read.
        LocalStore::setDataDirectory(qEnvironmentVariable(KilledChild));
        AccountData::enter(Doctor);
        const WindowCase& c = windowCases().at(0);
        openAndType(c, QStringLiteral("被杀之前"));
        m_f->clock().advance(Draft::WRITE_MS);
        // Said only after the write interval has passed, since the parent kills as soon as it
        // reads this. The flush is needed because output to a pipe is buffered.
        std::fputs("typed\n", stdout);
        std::fflush(stdout);
        // The parent kills it; a parent gone first leaves it no longer than this.
        QTest::qWait(60000);
    }

    // The post the editors load: no thumbnail, and two pictures that share one link but have the
    // ids 5 and 6. Built on each call, because the link holds the address of the current server.
    QByteArray articleDetails() const
    {
        const QString picture = m_server->url("/media/5.jpg");
        return json({{"result", 1},
                     {"msg", ""},
                     {"id", 7},
                     {"title", "旧标题"},
                     {"content", "旧正文"},
                     {"link", "https://example.org/v"},
                     {"thumbid", 0},
                     {"thumb", ""},
                     {"picturelist",
                      QJsonArray{QJsonObject{{"id", 5}, {"url", picture}}, QJsonObject{{"id", 6}, {"url", picture}}}}});
    }

    // The text entry the draft knows as `name`, found through the window's own members.
    static TextEntry* entryNamed(Node* win, const QString& name)
    {
        // Each editor knows just two names here: the one compared, and any other name, which gives
        // the second field. A further field needs its own case.
        if (auto* blog = qobject_cast<EditBlogWin*>(win))
            return name == QLatin1String("title") ? blog->titleTxt : blog->contentTxt;
        if (auto* video = qobject_cast<EditVideoWin*>(win))
            return name == QLatin1String("link") ? video->linkTxt : video->titleTxt;
        if (auto* slot = qobject_cast<EditScheduleWin*>(win))
            return name == QLatin1String("date") ? slot->form()->dayTxt : slot->form()->remarkTxt;
        return nullptr;
    }

    // Knows the three windows that aSendTheServerTookRemovesTheDraft() sends from; for other
    // windows it does nothing.
    void tapSave(Node* win)
    {
        if (auto* word = qobject_cast<IncreaseWordWin*>(win))
            tap(*m_f, word->saveBn);
        else if (auto* blog = qobject_cast<EditBlogWin*>(win))
            tap(*m_f, blog->saveBn);
        else if (auto* memo = qobject_cast<PreDiagnosisMemo*>(win))
            tap(*m_f, memo->saveBn);
    }

    // Takes every window away as the app's end does: no question, no discard.
    void closeEverything()
    {
        // The last child goes first, and the count is asked again each time, so the loop ends when
        // the layer is empty. A layer that does not exist is skipped.
        for (Node* layer : {static_cast<Node*>(GlobalConstant::mySecondWin.data()),
                            static_cast<Node*>(GlobalConstant::myThirdWin.data()),
                            static_cast<Node*>(GlobalConstant::myTopmostMc.data())})
            while (layer && layer->numChildren() > 0)
                layer->childAt(layer->numChildren() - 1)->removeFromParent();
        // The menu is not a child of the three layers above and has to be removed by itself.
        if (Node* menu = GlobalConstant::myNewPageWin)
            menu->removeFromParent();
        // Lets the closing run its course and then carries out the deletions, so the next window
        // opens with none of the old ones left.
        m_f->clock().advance(EASED);
        AppFixture::flushDeletes();
    }

    // Waits out a toast's default time by the manual clock, plus one frame. Everything else timed
    // by that clock moves on as well.
    void clearToast() { m_f->clock().advance(CommonInfoBall::DEFAULT_SECONDS * 1000 + FRAME); }

    QString photoFile() const { return m_pictures.filePath(QStringLiteral("photo.jpg")); }

    // Lives as long as the test object, unlike the store, the app and the server, which are made
    // anew for each test.
    QTemporaryDir m_pictures;
    FakeVoiceDevices m_devices;
    // Handle of the installed fake. cleanup() uninstalls it only after the app is gone, so no
    // window outlives the devices it uses.
    ServiceSlot<VoiceDevices>::Installed m_devicesInstalled;
    FakeMediaPicker m_picker;
    ServiceSlot<MediaPicker>::Installed m_pickerInstalled;
    std::unique_ptr<TemporaryLocalStore> m_store;
    std::unique_ptr<AppFixture> m_f;
    std::unique_ptr<ScriptedHttpServer> m_server;
};

QTEST_MAIN(TestDrafts)
#include "tst_drafts.moc"
