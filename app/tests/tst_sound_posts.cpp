// The sound post windows: recording on the one-second counter, listening,
// the upload and its replies, saving and deleting on the reference server,
// closing with media running, and every request through the fault table.
#include "AppFixture.h"
#include "AppSteps.h"
#include "DataServerProcess.h"
#include "FakeVoiceDevices.h"
#include "FaultCheck.h"
#include "FixedSizeMp3Encoder.h"
#include "JsonText.h"
#include "OffscreenScreens.h"
#include "ScriptedHttpServer.h"
#include "ServerReplies.h"
#include "TimedStreamPlayer.h"
#include "TimedWavPlayer.h"
#include "WavFileMicrophone.h"
#include "net/Http.h"

#include "display/Frames.h"
#include "display/Label.h"
#include "display/TextEntry.h"
#include "display/TouchArea.h"
#include "main/BackKeyRules.h"
#include "main/MainForm.h"
#include "media/WavFile.h"
#include "static/CommonInfoBall.h"
#include "static/GlobalConstant.h"
#include "static/media/PlaybackTexts.h"
#include "static/media/VoiceRecorder.h"
#include "static/net/ColumnEndpoints.h"
#include "static/net/Endpoints.h"
#include "static/theme/CommonTexts.h"
#include "static/widgets/FrameButton.h"
#include "win/ConfirmWin.h"
#include "win/HeaderWin.h"
#include "win/content/ColumnDataList.h"
#include "win/header/NewPageWin.h"
#include "win/header/newPage/ReleaseSoundWin.h"
#include "win/secondWin/EditSoundWin.h"
#include "win/secondWin/SecondLayerWin.h"
#include "win/secondWin/post/SoundForm.h"
#include "win/topmostWin/TopmostMc.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

using Fault = FaultTable::Fault;
using Answer = ScriptedHttpServer::Answer;

// The manual clock's step, added to durations so that the last step of a movement has run.
constexpr qint64 FRAME = ManualScheduler::FRAME_MS;
// Waited after a window opens or closes, before its position or release is checked.
constexpr qint64 EASED = 200 + FRAME;
// How long the fake encoder takes by default. It runs on the manual clock, so a test can stop just
// before an encoding ends.
constexpr qint64 ENCODE_MS = 100;
// A little longer than a toast stays. Tests wait this long between two expected toasts so that the
// second one cannot be mistaken for the first.
constexpr qint64 TOAST_GONE_MS = CommonInfoBall::DEFAULT_SECONDS * 1000 + 100;

// These paths are the keys under which the scripted server keeps its answers and counts what
// arrives.
const QString DetailsScript = QStringLiteral("/quorina/doctor_article_details.php");
const QString AddScript = QStringLiteral("/quorina/add_article.php");
const QString ModifyScript = QStringLiteral("/quorina/modify_article.php");
const QString DeleteScript = QStringLiteral("/quorina/delete_article.php");
const QString UploadScript = QStringLiteral("/quorina/upload_voice.php");

// The texts the doctor is shown, written out: a wrong text in the app must fail here.
const QString BusyListening = QStringLiteral("试听中不能录音");
const QString BusyRecording = QStringLiteral("录音中不能试听");
const QString NothingToListen = QStringLiteral("请先进行录音");
const QString SubmitWhileRecording = QStringLiteral("正在录音中，不能提交");
const QString SubmitWhileListening = QStringLiteral("正在试听中，不能提交");
const QString NoRecording = QStringLiteral("您还没有录音");
const QString SubmitWhileEncoding = QStringLiteral("录音正在处理中，请稍后提交");
const QString NoTitle = QStringLiteral("请输入标题");
// The five tips from here on appear in the form's own txtTips line and go after SoundForm::TIP_MS.
// The texts after them are toasts or the delete question.
const QString ProcessingTip = QStringLiteral("正在处理...");
const QString ProcessedTip = QStringLiteral("处理完成");
const QString ListenEndedTip = QStringLiteral("结束试听");
const QString UploadedTip = QStringLiteral("上传成功");
const QString UploadFailedTip = QStringLiteral("上传失败");
const QString TooShort = QStringLiteral("录音时间太短了");
const QString TooLong = QStringLiteral("每次录音不能超过60秒");
const QString TooLarge = QStringLiteral("语音文件过大，不能上传");
const QString DeleteQuestion = QStringLiteral("您将进行删除操作，删除后将不能回复？");

const QString PostTitle = QStringLiteral("晨间问候");
// Only compared and used as a key for the fake stream player's length; the tests play nothing from
// it.
const QString PostLink = QStringLiteral("http://127.0.0.1:9/quorina/media/greeting.mp3");
// Two different upload addresses, so a test can tell whose reply the form has kept.
const QString FirstUpload = QStringLiteral("http://127.0.0.1:9/quorina/media/first.mp3");
const QString NewerUpload = QStringLiteral("http://127.0.0.1:9/quorina/media/newer.mp3");

// The post the editor loads by default. Its id matches the 31 that the tests open, and type 2
// marks a sound post, the same value the release window sends when saving.
const QByteArray GoodDetails = json({{"result", 1},
                                     {"id", 31},
                                     {"type", 2},
                                     {"title", PostTitle},
                                     {"content", ""},
                                     {"link", PostLink},
                                     {"thumbid", 0},
                                     {"thumb", ""}});
const QByteArray GoodAdd = json({{"result", 1}, {"id", 77}});
const QByteArray GoodDone = json({{"result", 1}, {"msg", ""}});

// A successful upload reply. Only the address differs between tests, and an empty one must be
// treated as a failure.
QByteArray uploadReply(const QString& url)
{
    return json({{"result", 1}, {"url", url}, {"id", 5}});
}

// Builds a plain reply. With a delay of 0 it is sent at once and with a positive one later; -1
// holds it until releaseHeld() is called for the path.
Answer answer(const QByteArray& body, int delayMs = 0)
{
    Answer a;
    a.body = body;
    a.delayMs = delayMs;
    return a;
}

// The sound list the windows reload, standing in for the column tab's.
class TestSoundList : public ColumnDataList {
public:
    // Exact counts matter here: the release window reloads at the reply and again when it closes,
    // the editor only at the reply.
    int reloads = 0;
    Scroll lastScroll = Scroll::Kept;
    void reload(Scroll scroll) override
    {
        ++reloads;
        lastScroll = scroll;
    }
};

// An empty result means that no info ball exists or that its text is empty; quiet steps are
// checked against that.
QString toast()
{
    return GlobalConstant::myComInfoBall ? GlobalConstant::myComInfoBall->infoTxt->text() : QString();
}

// Replies the app has not handled yet: each one lives until its handler has run.
qsizetype repliesInHand()
{
    // A handled reply may still wait for its deferred deletion. Flushing first leaves only those
    // that have not been handled.
    AppFixture::flushDeletes();
    return Http::instance()->findChildren<HttpReply*>().size();
}

// A tone with a little noise: something for the real encoder to work on.
QByteArray heardTone(double seconds)
{
    // One sample for each tick of the microphone's rate, so 4 seconds give four times SAMPLE_RATE
    // samples. The two parts add up to at most 0.55, well inside the range of -1 to 1.
    std::vector<float> samples(size_t(seconds * Microphone::SAMPLE_RATE));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = float(0.5 * std::sin(2 * M_PI * 330 * double(i) / Microphone::SAMPLE_RATE) +
                           0.05 * std::sin(double(i) * 12.9898));
    return WavFile::fromSamples(samples);
}

// Maps two opposite corners, so moves and scaling are included. It gives the true outline only for
// nodes that are not rotated.
QRectF screenRect(const Node* node)
{
    const QRectF local = node->localBounds();
    return QRectF(node->mapToScreen(local.topLeft()), node->mapToScreen(local.bottomRight()));
}

// Counts uploads that reached the scripted server, whether or not they have been answered.
int uploadsIn(const ScriptedHttpServer& server)
{
    return server.arrivals(UploadScript);
}

// The release window makes a new post and the editor changes an existing one. Both hold a
// SoundForm, so many checks run on either.
enum class Window { Release, Editor };
// Where the release window stands when a button is refused.
enum class FormState { Fresh, Recording, Listening, Encoding, TooLarge };
enum class Button { Listen, Submit };
// What runs when a window closes.
enum class Running { Recording, ListeningToTheRecording, PlayingThePost };

} // namespace

// Lets these types be columns of a test table. The macro must stand at global scope, after the
// types and before the first addColumn or QFETCH that uses them.
Q_DECLARE_METATYPE(Window)
Q_DECLARE_METATYPE(FormState)
Q_DECLARE_METATYPE(Button)
Q_DECLARE_METATYPE(Running)
Q_DECLARE_METATYPE(ScriptedHttpServer::Answer)

class TestSoundPosts : public QObject {
    Q_OBJECT
public:
    // Qt Test calls this before the application object is made, the last moment at which the
    // platform's screens can still be chosen. The screen with ratio 3 is the one
    // layoutOnPhoneScreens() asks for.
    static void initMain() { OffscreenScreens::install({1, 3}); }

private slots:
    void initTestCase()
    {
        // Started once and shared. Only tests that call useReferenceServer() talk to it, and what
        // they save or delete stays for the tests after them.
        m_reference = std::make_unique<DataServerProcess>();
        QVERIFY2(m_reference->start(), qPrintable(m_reference->errorString()));
    }

    void cleanupTestCase() { m_reference.reset(); }

    void init() { setUp(QSize(720, 1280)); }

    void cleanup()
    {
        // Some tests leave answers held or delayed. Their requests are ended while the app and the
        // scripted server still exist.
        endWaitingRequests(*m_f);
        tearDown();
    }

    // The boundary lies just above one second: 1000 ms is too short and 1001 ms is kept. The
    // length is cut to whole seconds, so 5800 ms counts as 5. In the last row nobody taps to stop,
    // and the counter does it at 60.
    void recordingTimings_data()
    {
        QTest::addColumn<qint64>("holdMs");
        QTest::addColumn<bool>("byHand"); // else the counter's limit stops it
        QTest::addColumn<QString>("toastShown");
        QTest::addColumn<int>("duration"); // -1: nothing kept

        QTest::newRow("900 ms") << qint64(900) << true << TooShort << -1;
        QTest::newRow("1000 ms") << qint64(1000) << true << TooShort << -1;
        QTest::newRow("1001 ms") << qint64(1001) << true << QString() << 1;
        QTest::newRow("5800 ms") << qint64(5800) << true << QString() << 5;
        QTest::newRow("60000 ms") << qint64(60000) << false << TooLong << 60;
    }

    void recordingTimings()
    {
        QFETCH(qint64, holdMs);
        QFETCH(bool, byHand);
        QFETCH(QString, toastShown);
        QFETCH(int, duration);

        // The form starts idle, with both status displays invisible.
        SoundForm* form = openRelease()->form();
        QCOMPARE(form->txtNotice->text(), QStringLiteral("每次录音时长不能超过60秒"));
        QCOMPARE(form->mRecordStatus->alpha(), 0.0);
        QCOMPARE(form->mListenStatus->alpha(), 0.0);

        m_f->click(form->mRecord);
        QVERIFY(form->isRecord());
        // Frame 2 is the button while it records and frame 1 while it is idle; the listen button
        // works the same way.
        QCOMPARE(form->mRecord->mIcon->currentFrame(), 2);
        QCOMPARE(form->mRecordStatus->alpha(), 1.0);
        QCOMPARE(form->txtRecordTime->text(), QStringLiteral("录音时间： 00 秒"));
        QVERIFY(m_devices->lastMicrophone()->isCapturing());

        m_f->clock().advance(holdMs);
        // In the 60-second row a tap here would come after the automatic stop and begin a new
        // recording.
        if (byHand)
            m_f->click(form->mRecord);
        QVERIFY(!form->isRecord());
        QCOMPARE(form->mRecord->mIcon->currentFrame(), 1);
        QCOMPARE(form->mRecordStatus->alpha(), 0.0);
        QCOMPARE(toast(), toastShown);
        // The microphone may already be gone, in which case lastMicrophone() is null; if it still
        // exists, it must have stopped.
        QVERIFY(!m_devices->lastMicrophone() || !m_devices->lastMicrophone()->isCapturing());
        // The counter shows whole seconds with two digits and keeps the last value after the stop:
        // 900 ms leaves "00" and 5800 ms leaves "05".
        QCOMPARE(form->txtRecordTime->text(),
                 QStringLiteral("录音时间： %1 秒").arg(int(holdMs / 1000), 2, 10, QLatin1Char('0')));

        // For an attempt that was too short no encoder is even made, and submitting afterwards is
        // refused as if nothing had been recorded.
        if (duration < 0) {
            QCOMPARE(form->mDoing->alpha(), 0.0);
            QVERIFY(!m_devices->lastFixedEncoder());
            m_f->clock().advance(TOAST_GONE_MS);
            m_f->click(form->mSubmit);
            QCOMPARE(toast(), NoRecording);
            QCOMPARE(uploadsIn(*m_scripted), 0);
            return;
        }
        QCOMPARE(form->recordduration(), duration);
        QCOMPARE(form->mDoing->alpha(), 1.0);
        // Only a recording stopped by the limit shows the processing tip. After a stop by hand the
        // line stays empty and mDoing alone shows the work.
        QCOMPARE(form->txtTips->text(), byHand ? QString() : ProcessingTip);
        m_f->clock().advance(ENCODE_MS);
        QCOMPARE(form->mDoing->alpha(), 0.0);
        QCOMPARE(form->txtTips->text(), ProcessedTip);
        // One millisecond before its end the tip is still there and at the next it is gone, which
        // fixes its length exactly.
        m_f->clock().advance(SoundForm::TIP_MS - 1);
        QCOMPARE(form->txtTips->text(), ProcessedTip);
        m_f->clock().advance(1);
        QCOMPARE(form->txtTips->text(), QString());
    }

    // The windows differ only at the last tick. The release window replaces the countdown with the
    // processing tip, while the editor leaves the countdown at 0.
    void counterAndLastSeconds_data()
    {
        QTest::addColumn<Window>("window");
        QTest::addColumn<QString>("tipAtTheLimit");

        QTest::newRow("release window") << Window::Release << ProcessingTip;
        QTest::newRow("editor") << Window::Editor << QStringLiteral("录音时间还剩下0秒");
    }

    void counterAndLastSeconds()
    {
        QFETCH(Window, window);
        QFETCH(QString, tipAtTheLimit);

        SoundForm* form = openForm(window);
        m_f->click(form->mRecord);
        m_f->clock().advance(9000);
        QCOMPARE(form->txtRecordTime->text(), QStringLiteral("录音时间： 09 秒"));
        m_f->clock().advance(1000);
        QCOMPARE(form->txtRecordTime->text(), QStringLiteral("录音时间： 10 秒"));
        // 9 + 1 + 39 makes 49 seconds, the last tick without a countdown tip.
        m_f->clock().advance(39000);
        QCOMPARE(form->txtRecordTime->text(), QStringLiteral("录音时间： 49 秒"));
        QCOMPARE(form->txtTips->text(), QString());
        // The tick at 50 seconds says 10 left and the one at 59 says 1, with the recording still
        // running each time.
        for (int left = 10; left >= 1; --left) {
            m_f->clock().advance(1000);
            QCOMPARE(form->txtTips->text(), QStringLiteral("录音时间还剩下%1秒").arg(left));
            QVERIFY(form->isRecord());
        }
        m_f->clock().advance(1000);
        QCOMPARE(form->txtRecordTime->text(), QStringLiteral("录音时间： 60 秒"));
        QCOMPARE(form->txtTips->text(), tipAtTheLimit);
        QCOMPARE(toast(), TooLong);
        QVERIFY(!form->isRecord());
        QCOMPARE(form->mRecord->mIcon->currentFrame(), 1);
        QCOMPARE(form->recordduration(), 60);
        // The automatic stop hands over exactly one recording.
        QCOMPARE(m_devices->lastFixedEncoder()->inputs().size(), 1);
        m_f->clock().advance(ENCODE_MS);
        QCOMPARE(form->txtTips->text(), ProcessedTip);
        // The counter has ended with its 60 ticks: nothing moves any more.
        m_f->clock().advance(5000);
        QCOMPARE(form->txtRecordTime->text(), QStringLiteral("录音时间： 60 秒"));
        // Nothing started a second recording after the limit, so only one microphone was ever
        // made.
        QCOMPARE(m_devices->microphonesMade(), 1);
    }

    void listeningIsCutAfterTheWholeSeconds()
    {
        SoundForm* form = openRelease()->form();
        // 5.8 seconds of sound that count as 5. The gap shows whether listening ends with the
        // counter or with the sound itself.
        hold(form, 5800);
        m_f->clock().advance(ENCODE_MS);
        QCOMPARE(form->recordduration(), 5);

        m_f->click(form->mListen);
        QVERIFY(form->isListen());
        QCOMPARE(form->mListen->mIcon->currentFrame(), 2);
        QCOMPARE(form->mListenStatus->alpha(), 1.0);
        // Listening uses the same time label as recording, with another caption, and starts it
        // from 0 again.
        QCOMPARE(form->txtRecordTime->text(), QStringLiteral("播放时间： 00 秒"));
        TimedWavPlayer* player = m_devices->lastWavPlayer();
        QVERIFY(player->isPlaying());
        // What is played must contain samples; an empty WAV file would still start the player.
        QVERIFY(!WavFile::pcm(player->lastPlayed()).empty());
        // Recording and submitting wait until listening ends.
        m_f->click(form->mRecord);
        QCOMPARE(toast(), BusyListening);
        QVERIFY(!form->isRecord());
        // The refused tap did not even make a microphone.
        QCOMPARE(m_devices->microphonesMade(), 1);

        // After each of the first four seconds listening still goes on; the fifth, below, ends it.
        for (int s = 1; s <= 4; ++s) {
            m_f->clock().advance(1000);
            QCOMPARE(form->txtRecordTime->text(), QStringLiteral("播放时间： 0%1 秒").arg(s));
            QVERIFY(form->isListen());
        }
        m_f->clock().advance(1000);
        QCOMPARE(form->txtRecordTime->text(), QStringLiteral("播放时间： 05 秒"));
        QVERIFY(!form->isListen());
        // The sound has 0.8 seconds left at this point, so the form itself must have stopped the
        // player.
        QVERIFY(!player->isPlaying());
        QCOMPARE(form->mListen->mIcon->currentFrame(), 1);
        QCOMPARE(form->mListenStatus->alpha(), 0.0);
        QCOMPARE(form->txtTips->text(), ListenEndedTip);
        m_f->clock().advance(SoundForm::TIP_MS - 1);
        QCOMPARE(form->txtTips->text(), ListenEndedTip);
        m_f->clock().advance(1);
        QCOMPARE(form->txtTips->text(), QString());

        // A refused attempt keeps the held recording with its length.
        hold(form, 900);
        QCOMPARE(toast(), TooShort);
        // The 900 ms attempt neither replaces the held recording nor changes its length.
        QCOMPARE(form->recordduration(), 5);
        m_f->click(form->mListen);
        // Playing again is cut after five seconds as before: still on at 4, over at 5.
        m_f->clock().advance(4000);
        QVERIFY(form->isListen());
        m_f->clock().advance(1000);
        QVERIFY(!form->isListen());
        QCOMPARE(form->txtTips->text(), ListenEndedTip);
    }

    void listenStopsByHand()
    {
        SoundForm* form = openRelease()->form();
        hold(form, 3200);
        m_f->click(form->mListen);
        // One and a half seconds give a single tick, so the label stands at 01 when listening is
        // stopped.
        m_f->clock().advance(1500);
        m_f->click(form->mListen);
        QVERIFY(!form->isListen());
        QVERIFY(!m_devices->lastWavPlayer()->isPlaying());
        QCOMPARE(form->mListenStatus->alpha(), 0.0);
        // The stopped counter no longer writes, and no end-of-listening tip comes.
        m_f->clock().advance(5000);
        QCOMPARE(form->txtRecordTime->text(), QStringLiteral("播放时间： 01 秒"));
        // The end tip belongs to listening that ran its course; stopping by hand shows none.
        QCOMPARE(form->txtTips->text(), QString());
    }

    // Each row brings the release window into one state and presses one button. The toast must
    // name the reason that applies in that state, for instance that recording is going on and not
    // that nothing has been recorded.
    void refusals_data()
    {
        QTest::addColumn<FormState>("state");
        QTest::addColumn<Button>("button");
        QTest::addColumn<QString>("toastShown");

        QTest::newRow("listen before recording") << FormState::Fresh << Button::Listen << NothingToListen;
        QTest::newRow("listen while recording") << FormState::Recording << Button::Listen << BusyRecording;
        QTest::newRow("submit before recording") << FormState::Fresh << Button::Submit << NoRecording;
        QTest::newRow("submit while recording, nothing held")
            << FormState::Recording << Button::Submit << SubmitWhileRecording;
        QTest::newRow("submit while listening") << FormState::Listening << Button::Submit << SubmitWhileListening;
        QTest::newRow("submit while encoding") << FormState::Encoding << Button::Submit << SubmitWhileEncoding;
        QTest::newRow("submit 2097152 bytes") << FormState::TooLarge << Button::Submit << TooLarge;
    }

    void refusals()
    {
        QFETCH(FormState, state);
        QFETCH(Button, button);
        QFETCH(QString, toastShown);

        // The size has to be set before recording. A file of exactly the limit is refused, while
        // uploadReplies() shows that one byte less is sent.
        m_devices->setEncodedSize(state == FormState::TooLarge ? VoiceRecorder::UPLOAD_LIMIT_BYTES : 5000, ENCODE_MS);
        SoundForm* form = openRelease()->form();
        // The other states need a recording that has been made. For Fresh nothing has happened
        // yet, and Recording starts its own below.
        if (state != FormState::Fresh && state != FormState::Recording) {
            hold(form, 2000);
            // In the Encoding state the clock stops right after the recording, so the encoder is
            // still busy when Submit is pressed.
            if (state != FormState::Encoding)
                m_f->clock().advance(ENCODE_MS);
        }
        if (state == FormState::Recording)
            m_f->click(form->mRecord);
        if (state == FormState::Listening)
            m_f->click(form->mListen);
        // Noted before the refused tap, so the test can show that the tap changed neither.
        const bool recording = form->isRecord();
        const bool listening = form->isListen();

        // The cast gives both branches a common type; the buttons are of different classes.
        m_f->click(button == Button::Listen ? static_cast<Node*>(form->mListen) : form->mSubmit);
        QCOMPARE(toast(), toastShown);
        QCOMPARE(form->isRecord(), recording);
        QCOMPARE(form->isListen(), listening);
        QCOMPARE(form->mUpload->alpha(), 0.0);
        // Waits for anything under way, so a request sent by mistake would have arrived before the
        // count is read.
        QVERIFY(AppFixture::settled());
        QCOMPARE(uploadsIn(*m_scripted), 0);
    }

    void encodingReplacedBeforeItsEndIsIgnored()
    {
        // An encoding of three seconds, long enough for a second recording to be made before the
        // first encoding ends.
        m_devices->setEncodedSize(4000, 3000);
        SoundForm* form = openRelease()->form();
        // Later moments are counted from here, so the clock is moved to a fixed time whatever has
        // passed in between.
        const qint64 t0 = m_f->clock().now();
        hold(form, 1500); // its encoding ends at 4500
        m_f->clock().advance(100);
        hold(form, 1600); // the newer one's at 6200
        // Both recordings reached the encoder at 1500 and at 3200 ms, so two results will come and
        // the first is out of date.
        QCOMPARE(m_devices->lastFixedEncoder()->inputs().size(), 2);
        m_f->clock().advance(t0 + 4500 - m_f->clock().now());
        // At 4500 ms the older encoding has ended, but the form still waits for the newer one and
        // refuses to submit.
        QCOMPARE(form->mDoing->alpha(), 1.0);
        QCOMPARE(form->txtTips->text(), QString());
        m_f->click(form->mSubmit);
        QCOMPARE(toast(), SubmitWhileEncoding);

        m_f->clock().advance(t0 + 6200 - m_f->clock().now());
        QCOMPARE(form->mDoing->alpha(), 0.0);
        QCOMPARE(form->txtTips->text(), ProcessedTip);
        // Lets the refusal toast go before submitting again; the processed tip shown just now is
        // no longer needed either.
        m_f->clock().advance(TOAST_GONE_MS);
        m_f->click(form->mSubmit);
        QVERIFY(AppFixture::waitFor([&] { return form->txtTips->text() == UploadedTip; }));
        const QByteArray sent = m_scripted->received().constLast().body;
        // The body has the size set for the encoder, so a whole encoded file was sent, and only
        // once.
        QCOMPARE(sent.size(), 4000);
        QCOMPARE(uploadsIn(*m_scripted), 1);
    }

    // Each row is the reply to a second upload. On success its address replaces the first; on
    // failure the first must stay, so a bad reply cannot take a good recording away from the post.
    void uploadReplies_data()
    {
        QTest::addColumn<Answer>("reply");
        QTest::addColumn<bool>("closedPort");
        QTest::addColumn<QString>("urlAfter"); // empty: the first upload's address stays

        QTest::newRow("ok, 2097151 bytes") << answer(uploadReply(NewerUpload)) << false << NewerUpload;
        QTest::newRow("no url") << answer(json({{"result", 1}, {"id", 5}})) << false << QString();
        QTest::newRow("empty url") << answer(uploadReply(QString())) << false << QString();
        QTest::newRow("refused") << answer(json({{"result", 0}, {"msg", "语音格式不对"}})) << false << QString();
        // The server closes the connection without sending any answer.
        Answer closed;
        closed.kind = ScriptedHttpServer::Kind::Close;
        QTest::newRow("none") << closed << false << QString();
        // The rest of the fault table that a reply without time-out can meet.
        const QByteArray good = uploadReply(NewerUpload);
        // Takes in every fault by itself, so a new entry in the table is tested here without
        // another row. The entry then has to be one that ends within the wait in uploadReplies().
        for (Fault fault : FaultTable::all()) {
            if (fault == Fault::NoReply || fault == Fault::LateReply)
                continue;                                 // held: see olderUploadIsIgnored
            const bool stored = fault == Fault::HugeBody; // its `url` is still a text
            // A "*" means that the address must only begin with the expected one, because the huge
            // reply makes it longer.
            QTest::addRow("fault: %s", FaultTable::name(fault))
                << FaultTable::answer(fault, good) << (fault == Fault::ConnectionRefused) << QString(stored ? "*" : "");
        }
    }

    void uploadReplies()
    {
        QFETCH(Answer, reply);
        QFETCH(bool, closedPort);
        QFETCH(QString, urlAfter);

        // One byte under the limit, the largest file that may be sent.
        m_devices->setEncodedSize(VoiceRecorder::UPLOAD_LIMIT_BYTES - 1, ENCODE_MS);
        SoundForm* form = openRelease()->form();
        hold(form, 2000);
        m_f->clock().advance(ENCODE_MS);
        // The first upload meets the default good reply and sets the address that the failures
        // below must leave alone.
        submitAndWait(form);
        QCOMPARE(form->myVoiceUrl(), FirstUpload);
        // The success tip of the first upload has to go, or it could be read as the outcome of the
        // second.
        m_f->clock().advance(SoundForm::TIP_MS);

        m_scripted->script(UploadScript, reply);
        // For a refused connection the upload address is pointed at a port where nothing listens,
        // and put back once the upload has ended.
        const QString address = GlobalConstant::nDoctorVoiceSaveURL;
        if (closedPort)
            GlobalConstant::nDoctorVoiceSaveURL = QStringLiteral("http://127.0.0.1:1/quorina/upload_voice.php");
        const int before = uploadsIn(*m_scripted);
        m_f->click(form->mSubmit);
        QCOMPARE(form->mUpload->alpha(), 1.0);
        // Waits for the upload display to go and not for a text, because success and failure both
        // end that way.
        QVERIFY2(AppFixture::waitFor([&] { return form->mUpload->alpha() == 0.0; }, 20000), "the upload ended");
        GlobalConstant::nDoctorVoiceSaveURL = address;
        // With the closed port nothing reaches the scripted server, so there is no request to look
        // at.
        if (!closedPort) {
            QCOMPARE(uploadsIn(*m_scripted), before + 1);
            const ScriptedHttpServer::Request& sent = m_scripted->received().constLast();
            QCOMPARE(sent.method, QByteArray("PUT"));
            // The upload is a PUT whose body is the file itself; the doctor's id travels in the
            // query. 42 is the id set by setUp().
            QCOMPARE(sent.target, QByteArray("/quorina/upload_voice.php?did=42"));
            QCOMPARE(sent.body.size(), VoiceRecorder::UPLOAD_LIMIT_BYTES - 1);
        }
        const bool stored = !urlAfter.isEmpty();
        // Every failure shows the same tip, whatever message the server sent along.
        QCOMPARE(form->txtTips->text(), stored ? UploadedTip : UploadFailedTip);
        if (urlAfter == "*")
            QVERIFY(form->myVoiceUrl().startsWith(NewerUpload));
        else
            QCOMPARE(form->myVoiceUrl(), stored ? urlAfter : FirstUpload);
        // The upload is quiet: no toast, no overlay.
        QCOMPARE(toast(), QString());
        QVERIFY(!FaultCheck::overlayShown());
        // The failure tip goes after the same time as the others.
        m_f->clock().advance(SoundForm::TIP_MS);
        QCOMPARE(form->txtTips->text(), QString());
    }

    void olderUploadIsIgnored_data()
    {
        QTest::addColumn<bool>("olderAnswersFirst");
        QTest::newRow("older answers last") << false;
        QTest::newRow("older answers first") << true;
    }

    // Submits the same recording twice and answers in either order. The form must follow the newer
    // upload only: the older reply may not store its address, end the upload display or show a
    // tip.
    void olderUploadIsIgnored()
    {
        QFETCH(bool, olderAnswersFirst);

        SoundForm* form = openRelease()->form();
        hold(form, 2000);
        // Past the encoding and its tip, so the tip line is empty when the uploads begin.
        m_f->clock().advance(ENCODE_MS + SoundForm::TIP_MS);
        // The older answer is held or comes after 300 ms; the newer comes at once or is held.
        m_scripted->script(UploadScript, answer(uploadReply(FirstUpload), olderAnswersFirst ? 300 : -1));
        m_f->click(form->mSubmit);
        // The first upload must have arrived before the path gets its next answer; otherwise the
        // older request could be given the newer reply.
        QVERIFY(AppFixture::waitFor([&] { return uploadsIn(*m_scripted) == 1; }));
        m_scripted->script(UploadScript, answer(uploadReply(NewerUpload), olderAnswersFirst ? -1 : 0));
        // A second submit is accepted while the first is still running.
        m_f->click(form->mSubmit);
        QVERIFY(AppFixture::waitFor([&] { return uploadsIn(*m_scripted) == 2; }));

        // The older reply is let through first while the newer one is held.
        if (olderAnswersFirst) {
            QVERIFY(AppFixture::waitFor([&] { return m_scripted->answered() == 1; }));
            // One reply may remain, the newer upload's, so at most one left means that the older
            // has been handled.
            QVERIFY2(AppFixture::waitFor([] { return repliesInHand() <= 1; }), "the older answer handled");
            // The upload still counts as running, without a tip or an address, although one
            // success has come in.
            QCOMPARE(form->mUpload->alpha(), 1.0);
            QCOMPARE(form->txtTips->text(), QString());
            QCOMPARE(form->myVoiceUrl(), QString());
            m_scripted->releaseHeld(UploadScript);
        }
        QVERIFY(AppFixture::waitFor([&] { return form->txtTips->text() == UploadedTip; }));
        QCOMPARE(form->myVoiceUrl(), NewerUpload);
        QCOMPARE(form->mUpload->alpha(), 0.0);
        // The other order: the newer reply has finished the upload and the older is released after
        // it.
        if (!olderAnswersFirst) {
            // Clears the success tip first, so a tip caused by the late reply would be seen.
            m_f->clock().advance(SoundForm::TIP_MS);
            m_scripted->releaseHeld(UploadScript);
            QVERIFY(AppFixture::waitFor([&] { return m_scripted->answered() == 2; }));
            // Checking before the late reply is handled would prove nothing, so this waits until
            // none is left.
            QVERIFY2(AppFixture::waitFor([] { return repliesInHand() == 0; }), "the older answer handled");
            QCOMPARE(form->txtTips->text(), QString());
            QCOMPARE(form->myVoiceUrl(), NewerUpload);
        }
    }

    void closingStopsWhatRuns_data()
    {
        QTest::addColumn<Window>("window");
        QTest::addColumn<Running>("running");

        // Both windows can record and listen to a recording. Only the editor has a stored post to
        // play, hence its extra row.
        for (Window w : {Window::Release, Window::Editor}) {
            const char* name = w == Window::Release ? "release" : "editor";
            QTest::addRow("%s, recording", name) << w << Running::Recording;
            QTest::addRow("%s, listening to the recording", name) << w << Running::ListeningToTheRecording;
        }
        QTest::newRow("editor, playing the post") << Window::Editor << Running::PlayingThePost;
    }

    void closingStopsWhatRuns()
    {
        QFETCH(Window, window);
        QFETCH(Running, running);

        SoundForm* form = openForm(window);
        // The form lies somewhere inside its window, so this climbs the parents until one of the
        // two window classes is found.
        Node* win = form->parentNode();
        while (win && !qobject_cast<ReleaseSoundWin*>(win) && !qobject_cast<EditSoundWin*>(win))
            win = win->parentNode();
        QVERIFY(win);
        // Listening to an own recording needs one to be held; the other two cases start from the
        // form as it opened.
        if (running == Running::ListeningToTheRecording) {
            hold(form, 4000);
            m_f->clock().advance(ENCODE_MS);
        }
        // Null when nothing has been recorded yet. Together with the number of its inputs it shows
        // later whether the close led to another encoding.
        const QPointer<FixedSizeMp3Encoder> encoder = m_devices->lastFixedEncoder();
        const qsizetype encodings = encoder ? encoder->inputs().size() : 0;
        // With no new recording held, the editor's listen button plays the post.
        m_f->click(running == Running::Recording ? static_cast<Node*>(form->mRecord) : form->mListen);
        // Far enough for the counter to have written and short enough that neither the limit nor a
        // playback has ended by itself.
        m_f->clock().advance(2500);
        QVERIFY(form->isRecord() || form->isListen());
        // The label is read again after the window's release, while its deletion is still pending;
        // the guarded pointer shows that it still exists.
        const QPointer<Label> time(form->txtRecordTime);
        const QString timeShown = time->text();

        // The release window has its own cancel button, while the editor is left through the
        // header.
        if (window == Window::Release)
            m_f->click(static_cast<ReleaseSoundWin*>(win)->cancellBn);
        else
            m_f->click(GlobalConstant::myHeaderWin->backBn);
        m_f->clock().advance(EASED + HeaderWin::CAPTION_MS);
        QVERIFY(win->isReleased());
        // The microphone and both kinds of player are checked whichever case runs; one that was
        // never made is null and passed over.
        QVERIFY(!m_devices->lastMicrophone() || !m_devices->lastMicrophone()->isCapturing());
        if (m_devices->lastWavPlayer())
            QVERIFY(!m_devices->lastWavPlayer()->isPlaying());
        if (m_devices->lastStreamPlayer())
            QVERIFY(!m_devices->lastStreamPlayer()->isPlaying());
        // Past the limit and every playback: no counter writes, nothing is kept or encoded, no toast.
        m_f->clock().advance(61000);
        QVERIFY(time);
        QCOMPARE(time->text(), timeShown);
        QCOMPARE(toast(), QString());
        QCOMPARE(m_devices->lastFixedEncoder(), encoder.data());
        if (encoder)
            QCOMPARE(encoder->inputs().size(), encodings);
        // Only the release window reloads the list when it closes.
        QCOMPARE(m_list->reloads, window == Window::Release ? 1 : 0);
        // Deletions still pending are carried out, and the microphone must go with them.
        AppFixture::flushDeletes();
        QVERIFY(!m_devices->lastMicrophone());
    }

    void cancelBringsTheMenuBack()
    {
        ReleaseSoundWin* win = openRelease();
        auto* menu = qobject_cast<NewPageWin*>(GlobalConstant::myNewPageWin.data());
        QCOMPARE(menu->soundWin.data(), win);
        // The window stands in the middle of the layout width after its opening movement.
        QCOMPARE(win->x(), (GlobalConstant::MAIN_WIDTH - win->width()) / 2);
        // A typed title is a change worth asking about, so Cancel leads to a question first.
        win->form()->titleTxt->setText(PostTitle);
        m_f->click(win->cancellBn);
        // Until the question is answered the window stays.
        QVERIFY(!win->isClosing());
        QVERIFY(discardOnLeaving(*m_f));
        QVERIFY(win->isClosing());
        // For a cancelled post the reload belongs to the end of the close: none yet when the
        // closing begins, one after the release.
        QCOMPARE(m_list->reloads, 0);
        m_f->clock().advance(EASED);
        QVERIFY(win->isReleased());
        QCOMPARE(m_list->reloads, 1);
        QVERIFY(menu->soundWin.isNull());
        QCOMPARE(menu->alpha(), 1.0);
        // Centred on the 720-unit width: 360 less half the menu's own width.
        QCOMPARE(menu->x(), 360 - menu->width() / 2);
        // Opening, typing and cancelling send nothing to the server.
        QCOMPARE(m_scripted->received().size(), 0);

        // The back key closes a new window first, then the menu.
        m_f->click(menu->addSoundBn);
        m_f->clock().advance(EASED);
        QVERIFY(menu->soundWin);
        // Nothing has been typed this time, so the back key closes the window without a question.
        BackKeyRules::apply();
        m_f->clock().advance(EASED);
        QVERIFY(menu->soundWin.isNull());
        // The same menu object is still open; the key closes one layer at a time.
        QCOMPARE(GlobalConstant::myNewPageWin.data(), menu);
        QCOMPARE(m_list->reloads, 2);
        BackKeyRules::apply();
        m_f->clock().advance(EASED);
        QVERIFY(GlobalConstant::myNewPageWin.isNull());
    }

    void releaseSavesTheUploadedAddress()
    {
        // Comes first because it changes the addresses and the doctor's id that the windows use
        // for their requests.
        useReferenceServer();
        m_devices->setEncodedSize(-1); // the real encoder: the server checks the MP3
        // More sound than the 2.5 seconds recorded below, so the microphone does not run out of
        // it.
        m_devices->setHeard(heardTone(4));
        ReleaseSoundWin* win = openRelease();
        SoundForm* form = win->form();

        m_f->click(form->saveBn);
        // The title is checked before the recording: both are missing, and the toast asks for the
        // title.
        QCOMPARE(toast(), NoTitle);
        m_f->clock().advance(TOAST_GONE_MS);
        form->titleTxt->setText(PostTitle + QStringLiteral("（新）"));
        hold(form, 2500);
        // The real encoder does not follow the manual clock, so the end of its work is waited for.
        QVERIFY(AppFixture::waitFor([&] { return form->mDoing->alpha() == 0.0; }));
        // A recording that was never submitted is not part of the post.
        m_f->click(form->saveBn);
        // Save looks for an uploaded address, not for a recording held in the form.
        QCOMPARE(toast(), NoRecording);
        m_f->clock().advance(TOAST_GONE_MS);

        m_reference->clearJournal();
        m_f->click(form->mSubmit);
        // Any tip ends the wait, so a failed upload appears as a wrong text in the next check and
        // not as a time-out.
        QVERIFY(AppFixture::waitFor([&] { return !form->txtTips->text().isEmpty(); }));
        QCOMPARE(form->txtTips->text(), UploadedTip);
        const DataServerProcess::Request upload = m_reference->lastRequest("upload_voice.php");
        QCOMPARE(upload.method, QStringLiteral("PUT"));
        QCOMPARE(upload.queryKeys(), QStringList{"did"});
        QCOMPARE(upload.queryValue("did"), GlobalConstant::myDoctorID);
        const QString url = form->myVoiceUrl();
        // The address comes from the server's reply and is passed on unchanged as the post's link
        // below.
        QVERIFY2(url.startsWith(m_reference->baseUrl()), qPrintable(url));

        m_f->click(form->saveBn);
        // Switched off while the post is being saved, which keeps a second tap from adding it
        // twice.
        QVERIFY(!form->saveBn->isActive());
        QVERIFY(AppFixture::waitFor([] { return toast() == QStringLiteral("录音文件保存成功"); }));
        const DataServerProcess::Request sent = m_reference->lastRequest("add_article.php");
        // All seven fields are sent in this order, including the empty content.
        QCOMPARE(sent.fieldNames(), (QStringList{"did", "type", "title", "content", "link", "abstract", "keyword"}));
        QCOMPARE(sent.field("did"), GlobalConstant::myDoctorID);
        QCOMPARE(sent.field("type"), QStringLiteral("2"));
        QCOMPARE(sent.field("title"), PostTitle + QStringLiteral("（新）"));
        QCOMPARE(sent.field("content"), QString());
        QCOMPARE(sent.field("link"), url);
        QVERIFY(win->isClosing());
        // The first reload comes with the reply and the second with the end of the close, so the
        // total is 2.
        QCOMPARE(m_list->reloads, 1);
        m_f->clock().advance(EASED);
        QVERIFY(win->isReleased());
        QCOMPARE(m_list->reloads, 2);

        // The post is read back from the server by its title, which differs from PostTitle so that
        // the two cannot be confused.
        const std::optional<QJsonObject> post = findSoundPost(PostTitle + QStringLiteral("（新）"));
        QVERIFY(post);
        const QJsonObject details = postDetails(post->value("id").toInteger());
        QCOMPARE(details.value("link").toString(), url);
        QCOMPARE(details.value("type").toInt(), 2);
    }

    // Saving must send a link in both cases: the address the post already has, or the one from a
    // new upload.
    void editorSaves_data()
    {
        QTest::addColumn<bool>("newRecording");
        QTest::newRow("keeps the post's recording") << false;
        QTest::newRow("carries a new upload") << true;
    }

    void editorSaves()
    {
        QFETCH(bool, newRecording);

        useReferenceServer();
        m_devices->setEncodedSize(-1);
        m_devices->setHeard(heardTone(4));
        // Takes whichever sound post the server lists first, so the test does not depend on a
        // fixed id.
        const QJsonObject listed = soundPosts().first().toObject();
        const qint64 id = listed.value("id").toInteger();
        // Read straight from the server, as the measure for what the editor loads and later leaves
        // unchanged.
        const QJsonObject before = postDetails(id);
        EditSoundWin* win = openEditor(id);
        SoundForm* form = win->form();
        QCOMPARE(form->title(), before.value("title").toString());
        QCOMPARE(form->myVoiceUrl(), before.value("link").toString());
        QVERIFY(form->hasPostRecording());
        // The player gets the post's address as soon as the post has loaded, but plays only when
        // asked.
        QCOMPARE(m_devices->lastStreamPlayer()->url(), QUrl(before.value("link").toString()));
        QCOMPARE(m_devices->lastStreamPlayer()->plays(), 0);

        QString link = before.value("link").toString();
        if (newRecording) {
            hold(form, 2200);
            QVERIFY(AppFixture::waitFor([&] { return form->mDoing->alpha() == 0.0; }));
            m_f->click(form->mSubmit);
            QVERIFY(AppFixture::waitFor([&] { return form->txtTips->text() == UploadedTip; }));
            link = form->myVoiceUrl();
            // The new upload must have an address of its own; otherwise the check of the sent link
            // would hold in either case.
            QVERIFY(link != before.value("link").toString());
        }
        form->titleTxt->setText(QStringLiteral("改过的标题"));
        m_reference->clearJournal();
        m_f->click(win->saveBn);
        QVERIFY(AppFixture::waitFor([] { return toast() == QStringLiteral("保存成功"); }));
        const DataServerProcess::Request sent = m_reference->lastRequest("modify_article.php");
        // An edit names the post by aid and sends no type, so the reread at the end checks that
        // the type is still 2.
        QCOMPARE(sent.fieldNames(), (QStringList{"did", "aid", "title", "content", "link", "abstract", "keyword"}));
        QCOMPARE(sent.field("aid"), QString::number(id));
        QCOMPARE(sent.field("link"), link);
        // Unlike the release window, the editor reloads the list once, with the reply.
        QCOMPARE(m_list->reloads, 1);
        expectClosedAsByTheBackButton(win);

        const QJsonObject after = postDetails(id);
        QCOMPARE(after.value("title").toString(), QStringLiteral("改过的标题"));
        QCOMPARE(after.value("link").toString(), link);
        QCOMPARE(after.value("type").toInt(), 2);
    }

    void editorPlaysThePostOpenEnded()
    {
        // The length is not a whole number of seconds, so it shows whether the sound is heard to
        // its end or cut at a tick.
        m_devices->setStreamLength(QUrl(PostLink), 4500);
        EditSoundWin* win = openEditor(31);
        SoundForm* form = win->form();
        TimedStreamPlayer* stream = m_devices->lastStreamPlayer();
        QCOMPARE(stream->url(), QUrl(PostLink));

        const qint64 t0 = m_f->clock().now();
        m_f->click(form->mListen);
        QVERIFY(form->isListen());
        QCOMPARE(stream->plays(), 1);
        QCOMPARE(form->mListen->mIcon->currentFrame(), 2);
        QCOMPARE(form->txtRecordTime->text(), QStringLiteral("播放时间： 00 秒"));
        // At four seconds the post is still playing: no whole-second cut applies to it as it does
        // to a new recording.
        m_f->clock().advance(4000);
        QCOMPARE(form->txtRecordTime->text(), QStringLiteral("播放时间： 04 秒"));
        QVERIFY(form->isListen());
        m_f->saveScreenshot(QStringLiteral("sound-editor.png")); // lets 100 ms pass when it saves
        // Moves to exactly 4500 ms after the start, whether or not the screenshot has used up some
        // of that time.
        m_f->clock().advance(t0 + 4500 - m_f->clock().now());
        // Its end resets the time without a tip.
        QVERIFY(!form->isListen());
        QCOMPARE(form->txtRecordTime->text(), QStringLiteral("播放时间： 00 秒"));
        QCOMPARE(form->mListenStatus->alpha(), 0.0);
        QCOMPARE(form->txtTips->text(), QString());
        m_f->clock().advance(3000);
        // Still at 00 three seconds later, so the counter has stopped as well.
        QCOMPARE(form->txtRecordTime->text(), QStringLiteral("播放时间： 00 秒"));

        // Stopped by hand it plays again from the start; a new recording takes over.
        m_f->click(form->mListen);
        m_f->click(form->mListen);
        QVERIFY(!stream->isPlaying());
        m_f->click(form->mListen);
        // One full playing and two starts since; a stop by hand does not count as a play.
        QCOMPARE(stream->plays(), 3);
        m_f->click(form->mListen);
        // A recording of 2.3 seconds, which counts as 2 and now takes the place of the post for
        // listening.
        hold(form, 2300);
        // Pressed before the encoding has ended: listening uses the recorded sound and does not
        // wait for the MP3.
        m_f->click(form->mListen);
        // The stream player was not asked again; the recording goes through the WAV player.
        QCOMPARE(stream->plays(), 3);
        QVERIFY(m_devices->lastWavPlayer()->isPlaying());
        m_f->clock().advance(2000);
        QVERIFY(!form->isListen());
        QCOMPARE(form->txtTips->text(), ListenEndedTip);
    }

    // Listening to a post's recording that is not heard says why and leaves Listen idle.
    void editorListenThatCannotPlay_data() { FakeVoiceDevices::addUnheardRows(); }
    void editorListenThatCannotPlay()
    {
        QFETCH(qint64, streamMs);
        QFETCH(bool, soundOutput);
        QFETCH(QString, said);
        // Set before the editor opens, so the player has these conditions from the start.
        m_devices->setStreamLength(QUrl(PostLink), streamMs);
        m_devices->setSoundOutput(soundOutput);
        EditSoundWin* win = openEditor(31);
        SoundForm* form = win->form();
        m_f->click(form->mListen);
        // One frame is enough for the failure to come back from the player.
        m_f->clock().advance(ManualScheduler::FRAME_MS);
        QCOMPARE(toast(), said);
        QVERIFY(!form->isListen());
        QCOMPARE(form->mListenStatus->alpha(), 0.0);
        QCOMPARE(form->txtRecordTime->text(), QStringLiteral("播放时间： 00 秒"));
        m_f->click(form->mListen);
        // Listen was left ready for use: a second tap asks the player again.
        QCOMPARE(m_devices->lastStreamPlayer()->plays(), 2);
    }

    // The doctor's own recording on a phone without sound output: Listen says so and stays idle.
    void editorListenToOwnRecordingWithoutOutput()
    {
        // Set before the recording is made; it affects playing only, so hold() works as usual.
        m_devices->setSoundOutput(false);
        EditSoundWin* win = openEditor(31);
        SoundForm* form = win->form();
        hold(form, 2300);
        m_f->clock().advance(CommonInfoBall::DEFAULT_SECONDS * 1000 + ManualScheduler::FRAME_MS); // earlier toasts go
        m_f->click(form->mListen);
        m_f->clock().advance(ManualScheduler::FRAME_MS);
        QCOMPARE(toast(), PlaybackTexts::NO_OUTPUT);
        QVERIFY(!form->isListen());
        QCOMPARE(form->mListenStatus->alpha(), 0.0);
        QVERIFY(form->txtTips->text() != ListenEndedTip); // nothing was heard to end
    }

    void editorWithoutItsPost()
    {
        // The load is refused with a message, and the window stays open with an empty form.
        m_scripted->script(DetailsScript, answer(json({{"result", 0}, {"msg", "文章不存在"}})));
        EditSoundWin* win = openEditor(31);
        SoundForm* form = win->form();
        // The server's own message is shown, not a general one.
        QCOMPARE(toast(), QStringLiteral("文章不存在"));
        QCOMPARE(form->title(), QString());
        QVERIFY(!form->hasPostRecording());
        m_f->clock().advance(TOAST_GONE_MS);
        m_f->click(form->mListen);
        QCOMPARE(toast(), NothingToListen);
        m_f->clock().advance(TOAST_GONE_MS);
        // A title is typed so that Save gets past that check and stops at the missing recording.
        form->titleTxt->setText(PostTitle);
        m_f->click(win->saveBn);
        QCOMPARE(toast(), NoRecording);
        QVERIFY(AppFixture::settled());
        // The one request is the failed load; neither Listen nor Save sent anything.
        QCOMPARE(m_scripted->received().size(), 1);
    }

    void editorDeleteAsksFirst()
    {
        useReferenceServer();
        const QJsonArray posts = soundPosts();
        // Takes the last post, while editorSaves() works on the first.
        const qint64 id = posts.last().toObject().value("id").toInteger();
        EditSoundWin* win = openEditor(id);

        m_f->click(win->deleteBn);
        ConfirmWin* question = GlobalConstant::myConfirmWin;
        QVERIFY(question);
        QCOMPARE(question->message(), DeleteQuestion);
        m_f->click(question->mConfirmCancel());
        // Answering no sends nothing and leaves the editor open, ready for the second try.
        QCOMPARE(GetNetData::liveCount(), 0);
        QVERIFY(!win->isReleased());

        m_f->click(win->deleteBn);
        // Cleared after the question has opened, so the journal holds only what follows the
        // confirmation.
        m_reference->clearJournal();
        m_f->click(GlobalConstant::myConfirmWin->mConfirmOK());
        QVERIFY(AppFixture::waitFor([] { return toast() == QStringLiteral("删除成功"); }));
        const DataServerProcess::Request sent = m_reference->lastRequest("delete_article.php");
        QCOMPARE(sent.fieldNames(), (QStringList{"aid", "did"}));
        QCOMPARE(sent.field("aid"), QString::number(id));
        QCOMPARE(m_list->reloads, 1);
        expectClosedAsByTheBackButton(win);
        // Exactly one post fewer on the server.
        QCOMPARE(soundPosts().size(), posts.size() - 1);
    }

    void requestFaults_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<Fault>("fault");
        // Every request is crossed with every fault. The row name uses the last part of the path,
        // such as "add_article.php".
        for (const QString& script : {DetailsScript, AddScript, ModifyScript, DeleteScript})
            for (Fault fault : FaultTable::all())
                QTest::addRow("%s, %s", qPrintable(script.section('/', -1)), FaultTable::name(fault))
                    << script << fault;
    }

    void requestFaults()
    {
        QFETCH(QString, script);
        QFETCH(Fault, fault);

        // Tells the shared fault check how to send this request and how to see that the window is
        // usable again. The lambdas refer to local variables, so run() has to be called within
        // this function, as it is at the end.
        FaultScreen screen;
        screen.script = script;
        // The usual sign that a repeated request has worked; loading the details has no reload and
        // sets its own sign.
        screen.recovered = [this] { return m_list->reloads > 0; };
        // Guarded pointers, because a window may close and be deleted while the check runs.
        QPointer<EditSoundWin> editor;
        QPointer<ReleaseSoundWin> release;
        if (script == DetailsScript) {
            screen.address = &GlobalConstant::nDoctorArticleDetailsURL;
            screen.goodReply = GoodDetails;
            screen.send = [this, &editor] { editor = openEditorNow(31); };
            // A failed load is asked again by leaving the editor and opening the post again.
            screen.retry = [this, &editor] {
                m_f->click(GlobalConstant::myHeaderWin->backBn);
                m_f->clock().advance(EASED);
                AppFixture::flushDeletes();
                editor = openEditorNow(31);
            };
            // The screen is usable when the editor is open and its save button is active.
            screen.ready = [&editor] { return editor && !editor->isReleased() && editor->saveBn->isActive(); };
            screen.recovered = [&editor] {
                return editor && editor->form()->title() == PostTitle && editor->form()->myVoiceUrl() == PostLink;
            };
        } else if (script == AddScript) {
            release = openRelease();
            // Save refuses a post without an uploaded recording, so one is uploaded before the
            // faults begin.
            recordAndUpload(release->form());
            release->form()->titleTxt->setText(PostTitle);
            screen.address = &GlobalConstant::nDoctorAddArticleURL;
            screen.goodReply = GoodAdd;
            screen.send = [this, &release] { m_f->click(release->form()->saveBn); };
            // Gives the typed title, which the check can compare to see that a fault has not lost
            // it.
            screen.typed = [&release] { return release ? release->form()->title() : QString(); };
            screen.ready = [&release] {
                return release && !release->isClosing() && release->form()->saveBn->isActive();
            };
            // The save does not need the parts of the reply that these two faults spoil, so they
            // still end with the success toast.
            for (Fault success : {Fault::WrongTypes, Fault::HugeBody})
                screen.toastFor.insert(success, QStringLiteral("录音文件保存成功"));
        } else {
            editor = openEditor(31);
            // Set back so that the recovery check sees only reloads caused by the request under
            // test.
            m_list->reloads = 0;
            editor->form()->titleTxt->setText(QStringLiteral("改过的标题"));
            const bool modify = script == ModifyScript;
            screen.address =
                modify ? &GlobalConstant::nDoctorModifyArticleURL : &GlobalConstant::nDoctorDeleteArticleURL;
            screen.goodReply = GoodDone;
            screen.send = [this, &editor, modify] {
                if (modify) {
                    m_f->click(editor->saveBn);
                    return;
                }
                // Deleting takes two taps, because the question comes first each time, on a retry
                // too.
                m_f->click(editor->deleteBn);
                m_f->click(GlobalConstant::myConfirmWin->mConfirmOK());
            };
            screen.typed = [&editor] { return editor ? editor->form()->title() : QString(); };
            screen.ready = [&editor] { return editor && !editor->isReleased() && editor->saveBn->isActive(); };
            for (Fault success : {Fault::WrongTypes, Fault::HugeBody})
                screen.toastFor.insert(success, modify ? QStringLiteral("保存成功") : QStringLiteral("删除成功"));
        }
        FaultCheck(*m_f, *m_scripted).run(fault, screen);
    }

    void layoutOnPhoneScreens_data()
    {
        QTest::addColumn<Window>("window");
        QTest::addColumn<QSize>("size");
        for (Window w : {Window::Release, Window::Editor})
            for (QSize size : {QSize(720, 1280), QSize(1080, 1920)})
                QTest::addRow("%s, %dx%d, ratio 3", w == Window::Release ? "release" : "editor", size.width(),
                              size.height())
                    << w << size;
    }

    void layoutOnPhoneScreens()
    {
        QFETCH(Window, window);
        QFETCH(QSize, size);
        // Some platforms offer no such screen. The test is then skipped, since at another ratio it
        // would check something else.
        QScreen* display = OffscreenScreens::withRatio(3);
        if (!display)
            QSKIP("no screen with device-pixel ratio 3 on this platform");
        // init() has already built an app with the default size, which has to go before one is
        // built on this display.
        tearDown();
        setUp(size, display);
        QCOMPARE(m_f->window().devicePixelRatio(), 3.0);

        SoundForm* form = nullptr;
        // The two windows have their buttons in different places, so each adds its own to the
        // shared list of controls.
        QList<const Node*> buttons; // the release window's row, the editor's bar
        if (window == Window::Release) {
            form = openRelease()->form();
            buttons = {form->saveBn, form->rowButton(0)};
        } else {
            EditSoundWin* editor = openEditor(31);
            form = editor->form();
            buttons = {editor->saveBn, editor->deleteBn};
        }
        const QRectF screen(QPointF(0, 0), QSizeF(size));
        const QList<const Node*> controls =
            QList<const Node*>{form->titleTxt, form->txtNotice, form->mRecord, form->txtRecordTime,
                               form->mListen,  form->mSubmit,   form->mDoing,  form->mUpload} +
            buttons;
        // Compares each control with those before it, so every pair is checked once.
        for (int i = 0; i < controls.size(); ++i) {
            const QRectF r = screenRect(controls[i]);
            QVERIFY2(screen.contains(r), qPrintable(QStringLiteral("control %1 lies on the screen").arg(i)));
            for (int j = 0; j < i; ++j)
                QVERIFY2(!r.intersects(screenRect(controls[j])),
                         qPrintable(QStringLiteral("controls %1 and %2 do not overlap").arg(j).arg(i)));
        }
        // The card keeps the 720-unit layout: centred, scaled by the width.
        const QRectF card = screenRect(form);
        QCOMPARE(card.center().x(), size.width() / 2.0);
        // The width follows the screen: at 1080 pixels the card is 1.5 times SoundForm::WIDTH.
        QCOMPARE(card.width(), SoundForm::WIDTH * size.width() / 720.0);
        // A real tap through the window reaches the record button.
        m_f->click(screenRect(form->mRecord).center());
        QVERIFY(form->isRecord());
    }

    void screenshots()
    {
        ReleaseSoundWin* win = openRelease();
        SoundForm* form = win->form();
        form->titleTxt->setText(PostTitle);
        m_f->click(form->mRecord);
        // Twelve seconds give a two-digit time and lie well before the countdown tips start.
        m_f->clock().advance(12000);
        m_f->saveScreenshot(QStringLiteral("sound-recording.png"));
        QVERIFY(form->isRecord());
        m_f->click(form->mRecord);
        m_f->clock().advance(ENCODE_MS);
        QCOMPARE(form->txtTips->text(), ProcessedTip);
        m_f->saveScreenshot(QStringLiteral("sound-recorded.png"));
        // The time that a saved screenshot takes is too short to reach a thirteenth second.
        QCOMPARE(form->recordduration(), 12);
    }

private:
    // Builds the app, then the fake devices and the scripted server, and connects them before a
    // window can open. Tests that need other devices or replies change these defaults afterwards.
    void setUp(QSize size, QScreen* display = nullptr)
    {
        m_f = std::make_unique<AppFixture>(size, display);
        m_devices = std::make_unique<FakeVoiceDevices>();
        m_devices->setEncodedSize(5000, ENCODE_MS);
        // The app finds its microphone, encoder and players through this slot. The returned handle
        // is kept so that tearDown() can take the fakes out again.
        m_devicesInstalled = VoiceDevices::slot.install(m_devices.get());
        m_scripted = std::make_unique<ScriptedHttpServer>();
        // All three base addresses lead to the scripted server, so no request leaves it unless a
        // test calls useReferenceServer().
        GlobalConstant::configure(m_scripted->baseUrl(), m_scripted->baseUrl(), m_scripted->baseUrl());
        GlobalConstant::myDoctorID = QStringLiteral("42");
        // A good reply for each path. A test replaces only the one it is about.
        m_scripted->json(DetailsScript, GoodDetails);
        m_scripted->json(AddScript, GoodAdd);
        m_scripted->json(ModifyScript, GoodDone);
        m_scripted->json(DeleteScript, GoodDone);
        m_scripted->json(UploadScript, uploadReply(FirstUpload));
        new TopmostMc();
        m_list = new TestSoundList();
        GlobalConstant::myStage->addChildAt(m_list, 0);
        // The windows reload whichever list this global names.
        GlobalConstant::mySoundDataList = m_list;
    }

    void tearDown()
    {
        // The app goes first, as its windows may still hold players or requests. The slot is
        // emptied before the fakes are destroyed, because it was given only a plain pointer to
        // them.
        m_f.reset();
        m_devicesInstalled.uninstall();
        m_devices.reset();
        m_scripted.reset();
    }

    void useReferenceServer()
    {
        // Replaces the scripted server's addresses set by setUp(), so a window opened from now on
        // talks to the reference server.
        m_reference->configureApp();
        const QJsonObject reply = AppFixture::askRaw<LoginReply>([](Lifetime life, ReplyOk<LoginReply> ok,
                                                                    GetNetData::Fail fail) {
            Endpoints::doctorLogin(DataServerProcess::demoUser(), DataServerProcess::demoPassword(), life, ok, fail);
        });
        // Going through a variant turns the id into text whether the server sends it as a number
        // or as a string.
        GlobalConstant::myDoctorID = reply.value(QStringLiteral("uuid")).toVariant().toString();
        QVERIFY2(!GlobalConstant::myDoctorID.isEmpty(), "the demo doctor could not sign in");
    }

    // Records for `ms` on the clock, by two taps on the record button.
    void hold(SoundForm* form, qint64 ms)
    {
        // Keep `ms` below 60000: at the limit the counter stops by itself, and the second tap
        // would then start another recording.
        m_f->click(form->mRecord);
        m_f->clock().advance(ms);
        m_f->click(form->mRecord);
    }

    void submitAndWait(SoundForm* form)
    {
        // Needs a recording whose encoding has ended; otherwise Submit is refused and no upload
        // begins.
        m_f->click(form->mSubmit);
        QVERIFY(AppFixture::waitFor([&] { return form->mUpload->alpha() == 0.0; }));
        QCOMPARE(form->txtTips->text(), UploadedTip);
    }

    void recordAndUpload(SoundForm* form)
    {
        // Leaves the form with an uploaded address and an empty tip line, ready for saving.
        hold(form, 2000);
        m_f->clock().advance(ENCODE_MS);
        submitAndWait(form);
        m_f->clock().advance(SoundForm::TIP_MS);
    }

    ReleaseSoundWin* openRelease()
    {
        // Opens the window through the menu, as a user does, and waits out both movements so that
        // it stands still when returned.
        NewPageWin::open();
        m_f->clock().advance(EASED);
        auto* menu = qobject_cast<NewPageWin*>(GlobalConstant::myNewPageWin.data());
        m_f->click(menu->addSoundBn);
        m_f->clock().advance(EASED);
        return qobject_cast<ReleaseSoundWin*>(menu->soundWin.data());
    }

    // Opens the editor as a sound row does, without waiting for its post.
    EditSoundWin* openEditorNow(qint64 id)
    {
        // The second layer comes with the main form. It is built only once for each app, since a
        // test may open the editor again.
        if (!GlobalConstant::mySecondWin) {
            auto* mainForm = new MainForm();
            mainForm->initMainForm();
            mainForm->setX(0);
        }
        auto* win = new EditSoundWin(id);
        GlobalConstant::mySecondWin->openWin(win);
        m_f->clock().advance(EASED);
        return win;
    }

    EditSoundWin* openEditor(qint64 id)
    {
        EditSoundWin* win = openEditorNow(id);
        // Waits for the post to load or fail; editorWithoutItsPost() relies on it returning in
        // both cases.
        AppFixture::settled();
        return win;
    }

    SoundForm* openForm(Window window)
    {
        // The editor uses the scripted post 31, so this helper suits tests on the scripted server.
        return window == Window::Release ? openRelease()->form() : openEditor(31)->form();
    }

    void expectClosedAsByTheBackButton(EditSoundWin* win)
    {
        // The caption has a time of its own after the close, so both are waited for.
        m_f->clock().advance(EASED + HeaderWin::CAPTION_MS + FRAME);
        QVERIFY(win->isReleased());
        QCOMPARE(GlobalConstant::myHeaderWin->backTxt->x(), HeaderWin::CAPTION_HIDDEN_X);
    }

    QJsonArray soundPosts()
    {
        // Asks the server for sound posts only, so the counts and the first and last rows leave
        // other kinds out.
        const QJsonObject reply = ServerReplies::articleList(ColumnEndpoints::PostKind::Sound);
        return reply.value("resultlist").toArray();
    }

    std::optional<QJsonObject> findSoundPost(const QString& title)
    {
        // Returns the first row with exactly this title, or nullopt when there is none.
        for (const QJsonValue& row : soundPosts())
            if (row.toObject().value("title").toString() == title)
                return row.toObject();
        return std::nullopt;
    }

    QJsonObject postDetails(qint64 id) { return ServerReplies::articleDetails(id); }

    // Lives for the whole run; the members below are made anew for each test.
    std::unique_ptr<DataServerProcess> m_reference;
    std::unique_ptr<AppFixture> m_f;
    std::unique_ptr<FakeVoiceDevices> m_devices;
    // Holds the place of the fakes in the app's slot and must be uninstalled before m_devices is
    // destroyed.
    ServiceSlot<VoiceDevices>::Installed m_devicesInstalled;
    std::unique_ptr<ScriptedHttpServer> m_scripted;
    // Set anew by setUp() and not deleted here.
    TestSoundList* m_list = nullptr;
};

QTEST_MAIN(TestSoundPosts)
#include "tst_sound_posts.moc"
