/*
 * Drives the sign-in from the opening of the login screen to the main frame, and checks what is
 * remembered, where it is kept and what the server received. Each test gets a new app, local store
 * and soft keyboard from init(), while one server process serves the whole run. A test first puts
 * a remembered sign-in in place with remember(), then builds the screen with openSignIn() or
 * openReadyForm() and moves a manual clock. It ends in checkSignedIn() or checkFormReady(). Tests
 * about lasting storage end the app and start it again on the same directory with restart().
 */
#include "AppFixture.h"
#include "AppSteps.h"
#include "DataServerProcess.h"
#include "DemoSession.h"
#include "FakeSoftKeyboard.h"
#include "ScriptedHttpServer.h"
#include "TemporaryLocalStore.h"

#include "Main.h"
#include "display/FlipNode.h"
#include "display/Label.h"
#include "display/TouchArea.h"
#include "login/LoginWin.h"
#include "main/BackKeyRules.h"
#include "main/MainBackground.h"
#include "main/MainForm.h"
#include "net/DeviceCookieJar.h"
#include "net/Http.h"
#include "static/CommonInfoBall.h"
#include "static/GetNetData.h"
#include "static/GlobalConstant.h"
#include "static/input/EntryLimit.h"
#include "static/net/Endpoints.h"
#include "text/NativeTextField.h"
#include "win/BrowserWin.h"
#include "win/ConfirmWin.h"
#include "win/topmostWin/TopmostMc.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QSettings>
#include <QTcpServer>
#include <QUrlQuery>
#include <QtTest>

#include <cmath>
#include <utility>

namespace {

const QSize Screen(540, 960); // scale 0.75
constexpr double Scale = 0.75;
// 200 design units at scale 0.75, so 150 pixels.
constexpr double Lift = 200 * Scale;
const QString TimeoutText = QStringLiteral("网络超时，请稍后重试");
const QString RefusedText = QStringLiteral("账户名或密码错误");
// Compared with the names of the received fields as a list, so the order counts too. "source" is
// not among them because it is sent only when an install source is known.
const QStringList LoginFieldNames{"user", "password", "version", "os", "channel"};
const QString LockedText = QStringLiteral("密码错误次数过多，请 60 分钟后再试");

// What is remembered before the login screen opens.
struct Remembered {
    QString name;           // "uname" in the local store; empty: absent
    QString storedPassword; // in the protected storage; empty: absent
    QString oldPassword;    // "password" in the local store; empty: absent
};

enum class Opener { Register, ForgotPassword, Agreement };
// None installs no store at all. The other three use a MemoryCredentialStore that can't be
// reached, that refuses writes, or that works; actAs() sets them up.
enum class Storage { None, NoSecretService, RefusesWrites, Stores };

// Protected storage that answers a read only when told, like a keychain that takes its time.
class SlowCredentialStore : public MemoryCredentialStore {
public:
    void readPassword(const QString& account, ReadDone done) override
    {
        // Keeps the question instead of answering it. The account and the callback are moved or
        // copied into the stored function, since the caller's references are gone by the time
        // answer() replays the call on the in-memory store. One read can wait at a time; a second
        // would replace it.
        m_pending = [this, account, done = std::move(done)] { MemoryCredentialStore::readPassword(account, done); };
    }
    // The member is emptied before the stored call runs, so a callback that starts another read
    // can store it without being overwritten. With no read waiting this would call an empty
    // std::function, which throws; a test calls it only after the login screen has asked.
    void answer() { std::exchange(m_pending, {})(); }

private:
    std::function<void()> m_pending;
};

// Protected storage that answers a write only when told, like a keychain behind an unlock prompt.
class HeldWriteStore : public MemoryCredentialStore {
public:
    void writePassword(const QString& account, const QString& password, WriteDone done) override
    {
        // The verdict comes with the answer: setWritable(ok) first decides whether the in-memory
        // store will take the write, then the kept write is replayed on it and reports through the
        // original callback. Reads are not overridden and so are not held back.
        m_pending = [this, account, password, done = std::move(done)](bool ok) {
            setWritable(ok);
            MemoryCredentialStore::writePassword(account, password, done);
        };
    }
    void answer(bool ok) { std::exchange(m_pending, {})(ok); }

private:
    std::function<void(bool)> m_pending;
};

} // namespace

// These stand outside the unnamed namespace because the macro specialises a template of Qt and has
// to be used at global scope. They let the types travel through test data columns.
Q_DECLARE_METATYPE(Remembered)
Q_DECLARE_METATYPE(Opener)
Q_DECLARE_METATYPE(Storage)

class TestLogin : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Tests share this process, so what it remembers about an address or account carries over
        // from one to the next. The test that locks an address out therefore starts a server of
        // its own.
        m_server = std::make_unique<DataServerProcess>();
        QVERIFY2(m_server->start(), qPrintable(m_server->errorString()));
    }

    void init()
    {
        // Keyboard and store are set up before the app and taken down after it in cleanup(), so
        // both are there for as long as any window might use them.
        m_keyboard = std::make_unique<FakeSoftKeyboard>();
        m_keyboardInstalled = SoftKeyboard::slot.install(m_keyboard.get());
        m_store = std::make_unique<TemporaryLocalStore>();
        m_f = appOnServer(*m_server, Screen);
    }

    void cleanup()
    {
        // A request still waiting must not outlive the scheduler it runs on.
        endWaitingRequests(*m_f);
        m_f.reset();
        m_store.reset();
        m_keyboardInstalled.uninstall();
        m_keyboard.reset();
    }

    void screenSitsCentredAndFormIsReadyAtTheFirstTickAfterTheIntro()
    {
        LoginWin* login = openSignIn();
        QCOMPARE(login->scale(), Scale);
        // Half of the 540 wide screen less 250 units at 0.75: 270 - 187.5 = 82.5. In height it is
        // 480 - 37.21875 = 442.78125.
        QCOMPARE(login->x(), 270 - 250 * Scale);
        QCOMPARE(login->y(), 480 - 49.625 * Scale);
        QCOMPARE(login->saveY, login->y());
        QCOMPARE(GlobalConstant::myLoginWin.data(), login);
        QCOMPARE(GlobalConstant::myShareObject->filePath(), storePath());

        // One millisecond before the readiness check the intro is already over, yet there are no
        // fields and the buttons are dead. The form is made by the check and not by the end of the
        // intro, so a test that needs it has to advance the full READY_CHECK_MS.
        m_f->clock().advance(LoginWin::READY_CHECK_MS - 1);
        QVERIFY(login->introEnded());
        QVERIFY(!login->txtUID && !login->txtPWD);
        for (TouchArea* button : {login->loginbn, login->regbn, login->fwbn, login->mLoginService})
            QVERIFY(!button->isActive());

        m_f->clock().advance(1);
        QVERIFY(login->txtUID && login->txtPWD);
        for (TouchArea* button : {login->loginbn, login->regbn, login->fwbn, login->mLoginService})
            QVERIFY(button->isActive());
        // 30 units at 0.75 are 22.5, rounded up to 23, plus 6: a font size of 29.
        const int fontSize = int(std::ceil(30 * Scale)) + 6;
        for (NativeTextField* field : {login->txtUID, login->txtPWD}) {
            QVERIFY(field->isVisible());
            // The fields are placed by screen coordinates and not as children of the panel, so the
            // panel's own position is part of each sum: 82.5 + 82.5 = 165 here, with a width of
            // 225.
            QCOMPARE(field->x(), login->x() + 110 * Scale);
            QCOMPARE(field->width(), 300 * Scale);
            QCOMPARE(field->fontSize(), fontSize);
            QCOMPARE(field->text(), QString());
        }
        QCOMPARE(login->txtUID->y(), login->saveY + 27 * Scale);
        QCOMPARE(login->txtPWD->y(), login->saveY + 130 * Scale);
        // uidY and pwdY hold the resting height of the fields. checkLifted() measures the keyboard
        // slide from them, so they are pinned down before anything moves.
        QCOMPARE(login->uidY, login->txtUID->y());
        QCOMPARE(login->pwdY, login->txtPWD->y());
        QVERIFY(login->txtPWD->isPassword());
        QVERIFY(!login->txtUID->isPassword());
        checkKeyboardSlide(login);
        type(login, QStringLiteral("doctor"), QStringLiteral("secret"));
        m_f->saveScreenshot(QStringLiteral("login.png"));
    }

    void panelFlipsIntoPlace_data()
    {
        QTest::addColumn<int>("frame");
        QTest::addColumn<double>("degrees");
        QTest::addColumn<bool>("shown");
        // The panel starts at 88 degrees but stays invisible up to frame 21. From 22 on it is
        // shown and turns flat, reaching 0 at frame 36; the remaining frames change nothing about
        // it, and the intro counts as ended only with the last.
        QTest::newRow("before the flip") << 21 << 88.0 << false;
        QTest::newRow("first flip frame") << 22 << 88.0 << true;
        QTest::newRow("frame 25") << 25 << 54.33 << true;
        QTest::newRow("frame 29") << 29 << 22.0 << true;
        QTest::newRow("frame 34") << 34 << 1.80 << true;
        QTest::newRow("frame 35") << 35 << 0.45 << true;
        QTest::newRow("landed") << 36 << 0.0 << true;
        QTest::newRow("last frame") << 52 << 0.0 << true;
    }

    void panelFlipsIntoPlace()
    {
        QFETCH(int, frame);
        QFETCH(double, degrees);
        QFETCH(bool, shown);
        LoginWin* login = openSignIn();
        // The first frame tick at or after the frame's start (30 frames a second).
        const qint64 start = (qint64(frame - 1) * 1000 + LoginWin::INTRO_FPS - 1) / LoginWin::INTRO_FPS;
        const qint64 tick =
            (start + ManualScheduler::FRAME_MS - 1) / ManualScheduler::FRAME_MS * ManualScheduler::FRAME_MS;
        m_f->clock().advance(tick);
        QCOMPARE(login->introFrame(), frame);
        QCOMPARE(login->mPanel->flip(), degrees);
        QCOMPARE(login->mPanel->alpha() > 0, shown);
        QCOMPARE(login->introEnded(), frame == LoginWin::INTRO_FRAMES);
    }

    void missingInputIsToastedAndNothingIsSent_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("toast");
        QTest::newRow("both empty") << QString() << QString() << QStringLiteral("请输入账户名和密码");
        QTest::newRow("no account name") << QString() << QStringLiteral("secret") << QStringLiteral("请输入账户名");
        QTest::newRow("no password") << QStringLiteral("doctor") << QString() << QStringLiteral("请输入密码");
    }

    void missingInputIsToastedAndNothingIsSent()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, toast);
        LoginWin* login = openReadyForm();
        type(login, user, password);
        m_f->click(login->loginbn);
        QCOMPARE(toastText(), toast);
        // Checked straight after the click, so the form has to decide by itself that something is
        // missing. The fields stay visible and the main frame stays beyond the right edge, at x =
        // 540, because no attempt has begun.
        QCOMPARE(GetNetData::liveCount(), 0);
        QVERIFY(login->txtUID->isVisible() && login->txtPWD->isVisible());
        QCOMPARE(GlobalConstant::myMainForm->x(), double(Screen.width()));
    }

    // A name or password pasted past what the sign-in takes (64 and 128 characters) keeps what fits and says so.
    void fieldsTakeWhatTheServerTakes_data()
    {
        QTest::addColumn<bool>("password");
        QTest::addColumn<int>("limit");
        QTest::newRow("user name") << false << 64;
        QTest::newRow("password") << true << 128;
    }
    void fieldsTakeWhatTheServerTakes()
    {
        QFETCH(bool, password);
        QFETCH(int, limit);
        LoginWin* login = openReadyForm();
        NativeTextField* field = password ? login->txtPWD : login->txtUID;
        // The click gives the field the focus, which focusItem() needs to have something to paste
        // into.
        m_f->click(QPointF(field->x() + field->width() / 2, field->y() + field->height() / 2));
        // Six characters too many, 70 for the name and 134 for the password. The start of the text
        // is kept and the end cut off, and the notice names the limit.
        const QString pasted = QString(limit + 6, QLatin1Char('d'));
        AppFixture::paste(field->focusItem(), pasted);
        QCOMPARE(field->text(), pasted.left(limit));
        QCOMPARE(toastText(), EntryLimit::notice(limit));
    }

    void typedSignInSucceeds_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("before the opening reply set a source") << QString();
        QTest::newRow("with an install source") << QStringLiteral("store-7");
    }

    void typedSignInSucceeds()
    {
        QFETCH(QString, source);
        // Set before the sign-in, because the field is added from this value when the request is
        // made. With none set, the request must leave the field out altogether and not send it
        // blank.
        GlobalConstant::mySource = source;
        LoginWin* login = openReadyForm();
        // Watched by QPointer since the field is destroyed along with the login screen. It is
        // first hidden by the click and must be gone once the sign-in is through.
        QPointer<NativeTextField> uid = login->txtUID;
        type(login, DataServerProcess::demoUser(), DataServerProcess::demoPassword());
        m_f->click(login->loginbn);
        QVERIFY(!uid->isVisible() && !login->txtPWD->isVisible());
        // Lets the main frame finish sliding in from the right. It is in place before the reply
        // has been dealt with; a refusal sends it back out, as failedTypedSignInGivesTheFormBack()
        // checks.
        settle();
        QCOMPARE(GlobalConstant::myMainForm->x(), 0.0);
        QCOMPARE(GlobalConstant::myMainForm->alpha(), 1.0);

        QVERIFY(AppFixture::settled());
        checkSignedIn(DataServerProcess::demoUser(), DataServerProcess::demoPassword());
        QVERIFY(!uid);
        const DataServerProcess::Request sent = m_server->lastRequest(QStringLiteral("doctor_login.php"));
        QCOMPARE(sent.fieldNames(), source.isEmpty() ? LoginFieldNames : LoginFieldNames + QStringList{"source"});
        QCOMPARE(sent.field("user"), DataServerProcess::demoUser());
        // The journal masks passwords; the accepted sign-in shows the right one went out.
        QCOMPARE(sent.field("password"), QStringLiteral("***"));
        QCOMPARE(sent.field("version"), GlobalConstant::VERSION);
        QCOMPARE(sent.field("os"), GlobalConstant::myOS);
        QCOMPARE(sent.field("channel"), GlobalConstant::myMarket);
        QCOMPARE(sent.field("source"), source);
    }

    // Click, type, Tab, type, Enter: the keys arrive whole, the form stays where it
    // is (a hardware keyboard covers nothing), and Enter presses 登录.
    void keyboardSignInFromTheFirstClickToEnter()
    {
        LoginWin* login = openReadyForm();
        QPointer<NativeTextField> uid = login->txtUID;
        // The field gets its focus from a real click, and the keys go to the window rather than to
        // the field. Text set directly would not show a key lost while time passes.
        clickField(uid);
        typeWhileTimePasses(DataServerProcess::demoUser());
        settle();
        checkLifted(login, 0);
        QTest::keyClick(&m_f->window(), Qt::Key_Tab);
        typeWhileTimePasses(DataServerProcess::demoPassword());
        settle();
        checkLifted(login, 0);
        QCOMPARE(uid->text(), DataServerProcess::demoUser());
        QCOMPARE(login->txtPWD->text(), DataServerProcess::demoPassword());
        // Neither the typing nor the Tab may have sent anything, so that the single request
        // counted at the end belongs to Enter.
        QCOMPARE(loginRequests(), 0);
        QTest::keyClick(&m_f->window(), Qt::Key_Return);
        QVERIFY(!uid->isVisible() && !login->txtPWD->isVisible());
        QVERIFY(AppFixture::settled());
        checkSignedIn(DataServerProcess::demoUser(), DataServerProcess::demoPassword());
        QCOMPARE(loginRequests(), 1);
    }

    void enterInTheAccountFieldSendsNothing()
    {
        LoginWin* login = openReadyForm();
        type(login, DataServerProcess::demoUser(), DataServerProcess::demoPassword());
        clickField(login->txtUID);
        QTest::keyClick(&m_f->window(), Qt::Key_Return);
        QVERIFY(login->txtUID->isVisible());
        // Here the wait is meant to fail: a request sent by mistake gets 300 ms of real time to
        // reach the server's journal.
        QVERIFY(!AppFixture::waitFor([this] { return loginRequests() > 0; }, 300));
    }

    void failedTypedSignInGivesTheFormBack_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("answers");
        QTest::addColumn<QString>("toast");
        QTest::newRow("refused") << QStringLiteral("nobody") << true << RefusedText;
        QTest::newRow("account name of blanks, sent unchanged") << QStringLiteral("   ") << true << RefusedText;
        QTest::newRow("no answer") << QStringLiteral("nobody") << false << TimeoutText;
    }

    void failedTypedSignInGivesTheFormBack()
    {
        QFETCH(QString, user);
        QFETCH(bool, answers);
        QFETCH(QString, toast);
        // Accepts connections but never replies, so the request stays out until the app's own
        // timeout ends it. The addresses are changed before the form opens.
        QTcpServer silent;
        if (!answers) {
            QVERIFY(silent.listen(QHostAddress::LocalHost));
            const QString address = QStringLiteral("http://127.0.0.1:%1").arg(silent.serverPort());
            GlobalConstant::configure(address, address, address);
        }
        const QString password = QStringLiteral("not the password");
        LoginWin* login = openReadyForm();
        type(login, user, password);
        m_f->click(login->loginbn);
        if (answers) {
            QVERIFY(AppFixture::settled());
            QCOMPARE(m_server->lastRequest(QStringLiteral("doctor_login.php")).field("user"), user);
        } else {
            // The connection has to have been made before the clock moves, so that it is a request
            // already under way that times out. One millisecond short of the limit the fields are
            // still hidden; the next one brings the form back.
            QVERIFY(AppFixture::waitFor([&] { return silent.hasPendingConnections(); }));
            m_f->clock().advance(GetNetData::TIMEOUT_MS - 1);
            QVERIFY(!login->txtUID->isVisible());
            m_f->clock().advance(1);
        }
        QCOMPARE(toastText(), toast);
        QVERIFY(login->isNeedLogin);
        QVERIFY(!GlobalConstant::myMainForm->isVisible());
        // The form is given back at once, but the main frame still needs the length of its slide
        // to be off the screen again.
        settle();
        QCOMPARE(GlobalConstant::myMainForm->x(), double(Screen.width()));
        QCOMPARE(GlobalConstant::myMainForm->alpha(), 0.0);
        checkFormReady(login, user, password);
        checkKeyboardSlide(login);
        // A failed attempt must leave nothing behind for the next start to try. The store's file
        // may not exist at all, which is as good as one without an account name.
        QVERIFY(!QFile::exists(storePath()) || !storedSettings()->contains("uname"));
        QVERIFY(m_f->credentials().passwords().isEmpty());
        QCOMPARE(GlobalConstant::myLoginWin.data(), login);
    }

    void rememberedSignInIsSentAtOnce_data()
    {
        QTest::addColumn<Remembered>("remembered");
        const QString user = DataServerProcess::demoUser();
        const QString password = DataServerProcess::demoPassword();
        QTest::newRow("password in protected storage") << Remembered{user, password, {}};
        QTest::newRow("password left in the store, moved to protected storage") << Remembered{user, {}, password};
        QTest::newRow("protected storage preferred to the store")
            << Remembered{user, password, QStringLiteral("stale")};
    }

    void rememberedSignInIsSentAtOnce()
    {
        QFETCH(Remembered, remembered);
        remember(remembered);
        LoginWin* login = openSignIn();
        QVERIFY(!login->isNeedLogin);
        // Already one request with the clock untouched: the remembered sign-in doesn't wait for
        // the intro to end.
        QCOMPARE(GetNetData::liveCount(), 1);
        for (TouchArea* button : {login->loginbn, login->regbn, login->fwbn})
            QVERIFY(!button->isActive());
        // The readiness check comes while the attempt is out. It must not make the fields or wake
        // the login button, or the user could start a second attempt beside the first.
        m_f->clock().advance(LoginWin::READY_CHECK_MS);
        QVERIFY(!login->txtUID && !login->txtPWD);
        QVERIFY(!login->loginbn->isActive());

        QVERIFY(AppFixture::settled());
        QCOMPARE(m_server->lastRequest(QStringLiteral("doctor_login.php")).field("password"), QStringLiteral("***"));
        // This also covers the move of an old password: afterwards it has to be in the protected
        // storage and the store's "password" key has to be gone.
        checkSignedIn(remembered.name, DataServerProcess::demoPassword());
    }

    void rememberedSignInSurvivesTwoStarts_data() { addStorageRows(); }

    // The password of an older version lives on in the store until the
    // protected storage has taken it; either way both starts sign in by themselves.
    void rememberedSignInSurvivesTwoStarts()
    {
        QFETCH(Storage, storage);
        const bool oldPasswordKept = storage != Storage::Stores;
        const QString user = DataServerProcess::demoUser();
        const QString password = DataServerProcess::demoPassword();
        remember({user, {}, password});
        // Lives across both starts, as a keychain outlives the app.
        MemoryCredentialStore keychain;
        CredentialStore* protectedStorage = actAs(keychain, storage);
        // With a working keychain the first start moves the password there and the second reads it
        // back from it. In the other rows the second start finds it where the first left it, in
        // the local store. Each start installs the storage anew, since the handle lives for one
        // round of the loop.
        for (int start = 1; start <= 2; ++start) {
            if (start == 2)
                restart();
            const auto installed = CredentialStore::slot.install(protectedStorage);
            LoginWin* login = openSignIn();
            QVERIFY2(!login->isNeedLogin, qPrintable(QStringLiteral("start %1 asked for the password").arg(start)));
            QVERIFY(AppFixture::settled());
            checkSignedIn(user, keychain, storage == Storage::Stores ? password : QString(),
                          oldPasswordKept ? password : QString());
            // A failed QVERIFY or QCOMPARE inside a helper leaves only the helper. Without this
            // check the loop would carry on into the second start with a broken first one.
            if (QTest::currentTestFailed())
                return;
        }
    }

    void oldPasswordGoesOnlyWhenTheWriteIsConfirmed_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("write confirmed") << true;
        QTest::newRow("write refused") << false;
    }

    void oldPasswordGoesOnlyWhenTheWriteIsConfirmed()
    {
        QFETCH(bool, confirmed);
        const QString user = DataServerProcess::demoUser();
        const QString password = DataServerProcess::demoPassword();
        remember({user, {}, password});
        // Reads are answered at once and find nothing, so the sign-in uses the old password from
        // the store. The write that should move it is the call that hangs.
        HeldWriteStore keychain;
        const auto installed = CredentialStore::slot.install(&keychain);
        openSignIn();
        QVERIFY(AppFixture::settled());
        // Signed in, the login screen gone; the keychain has not answered yet.
        QVERIFY(!GlobalConstant::myLoginWin);
        QCOMPARE(storedSettings()->value("password").toString(), password);

        // The answer arrives when the login screen that asked for the write no longer exists, so
        // what follows must not depend on it. Only a confirmed write removes the old password;
        // after a refused one the store holds the last copy.
        keychain.answer(confirmed);
        QCOMPARE(storedSettings()->contains("password"), !confirmed);
        QCOMPARE(keychain.passwords().value(user), confirmed ? password : QString());
    }

    void oldPasswordOfAnotherAccountIsDropped()
    {
        remember({QStringLiteral("someone.else"), {}, QStringLiteral("their secret")});
        // Nothing can be written to the protected storage, so an old password would normally stay
        // in the local store. This one belongs to another account, and kept beside the new account
        // name it would be tried for the wrong person at the next start.
        m_f->credentials().setAvailable(false);
        LoginWin* login = openSignIn();
        // Their remembered sign-in is tried and refused; the demo doctor then signs in by hand.
        QVERIFY(AppFixture::settled());
        m_f->clock().advance(LoginWin::READY_CHECK_MS);
        type(login, DataServerProcess::demoUser(), DataServerProcess::demoPassword());
        m_f->click(login->loginbn);
        QVERIFY(AppFixture::settled());
        // Expects the new account name, no "password" key, and nothing in the protected storage.
        checkSignedIn(DataServerProcess::demoUser(), QString());
    }

    void refusedRememberedSignInGivesTheFormBack_data()
    {
        QTest::addColumn<bool>("answerAfterIntro");
        QTest::newRow("answer before the intro has ended") << false;
        QTest::newRow("answer after the intro has ended") << true;
    }

    void refusedRememberedSignInGivesTheFormBack()
    {
        QFETCH(bool, answerAfterIntro);
        const Remembered remembered{QStringLiteral("nobody"), QStringLiteral("old secret"), {}};
        remember(remembered);
        LoginWin* login = openSignIn();
        if (answerAfterIntro) {
            m_f->clock().advance(LoginWin::READY_CHECK_MS);
            // The service link wakes at the readiness check even while an attempt is out, unlike
            // the login button. That shows the check has run, so the missing field below is due to
            // the attempt and not to the intro.
            QVERIFY(login->mLoginService->isActive());
            QVERIFY(!login->txtUID);
        }
        QVERIFY(AppFixture::settled());
        QCOMPARE(toastText(), RefusedText);
        QVERIFY(login->isNeedLogin);
        // The refusal came before the readiness check, so the screen only notes that it needs a
        // form. The fields are made when the check comes round, filled with the remembered name
        // and password.
        if (!answerAfterIntro) {
            QVERIFY(!login->txtUID);
            m_f->clock().advance(LoginWin::READY_CHECK_MS);
        }
        checkFormReady(login, remembered.name, remembered.storedPassword);
        // The remembered sign-in stays for the next start.
        QCOMPARE(storedSettings()->value("uname").toString(), remembered.name);
        QCOMPARE(m_f->credentials().passwords().value(remembered.name), remembered.storedPassword);
    }

    void incompleteRememberedSignInMeansSigningInByHand_data()
    {
        QTest::addColumn<Remembered>("remembered");
        // Without a password there is nothing to send, and the name alone isn't put into the field
        // either: the form is expected empty.
        QTest::newRow("account name only") << Remembered{DataServerProcess::demoUser(), {}, {}};
        QTest::newRow("password without account name") << Remembered{{}, {}, DataServerProcess::demoPassword()};
    }

    void incompleteRememberedSignInMeansSigningInByHand()
    {
        QFETCH(Remembered, remembered);
        remember(remembered);
        LoginWin* login = openSignIn();
        QVERIFY(login->isNeedLogin);
        QCOMPARE(GetNetData::liveCount(), 0);
        m_f->clock().advance(LoginWin::READY_CHECK_MS);
        checkFormReady(login, QString(), QString());
        QVERIFY(m_server->journal().isEmpty());
    }

    void slowCredentialReadDecidesWhenItAnswers_data()
    {
        QTest::addColumn<QString>("storedPassword");
        QTest::addColumn<bool>("automatic");
        QTest::newRow("password found") << DataServerProcess::demoPassword() << true;
        QTest::newRow("nothing stored") << QString() << false;
    }

    void slowCredentialReadDecidesWhenItAnswers()
    {
        QFETCH(QString, storedPassword);
        QFETCH(bool, automatic);
        SlowCredentialStore slow;
        const auto installed = CredentialStore::slot.install(&slow);
        remember({DataServerProcess::demoUser(), {}, {}});
        if (!storedPassword.isEmpty())
            slow.setStoredPassword(DataServerProcess::demoUser(), storedPassword);
        LoginWin* login = openSignIn();
        // The readiness check passes while the read is still open. If it made the form now, a
        // password found a moment later would start a sign-in behind a form already in use.
        m_f->clock().advance(LoginWin::READY_CHECK_MS);
        // Undecided at the readiness check: neither form nor request yet.
        QVERIFY(!login->txtUID);
        QCOMPARE(GetNetData::liveCount(), 0);

        slow.answer();
        // No clock is moved after the answer. As the readiness check is already over, the answer
        // itself has to start the request or make the form.
        QCOMPARE(GetNetData::liveCount(), automatic ? 1 : 0);
        QCOMPARE(login->isNeedLogin, !automatic);
        if (automatic) {
            QVERIFY(!login->txtUID);
            QVERIFY(AppFixture::settled());
            QVERIFY(!GlobalConstant::myLoginWin);
        } else {
            checkFormReady(login, QString(), QString());
        }
    }

    void credentialReadThatNeverAnswersStillGivesTheForm()
    {
        SlowCredentialStore silent;
        const auto installed = CredentialStore::slot.install(&silent);
        remember({DataServerProcess::demoUser(), {}, {}});
        LoginWin* login = openSignIn();
        m_f->clock().advance(LoginWin::READY_CHECK_MS);
        QVERIFY(!login->txtUID);
        // The read is given up after three seconds; the next readiness check makes the form.
        m_f->clock().advance(LoginWin::READY_CHECK_MS);
        checkFormReady(login, QString(), QString());
        // The answer comes after the read was given up and the form was made. It must not start a
        // sign-in any more.
        silent.answer();
        QCOMPARE(GetNetData::liveCount(), 0);
    }

    void cancelledQuitQuestionGivesTheFieldsBackWithTheirTexts()
    {
        LoginWin* login = openReadyForm();
        type(login, QStringLiteral("li.wei"), QStringLiteral("pw 123"));
        // The question takes the fields off the screen, so their pointers are null while it
        // stands. The texts have to be kept by the login screen and put into new fields when the
        // question is cancelled.
        BackKeyRules::apply();
        ConfirmWin* question = GlobalConstant::myConfirmWin;
        QVERIFY(question);
        QCOMPARE(question->message(), QStringLiteral("您确定要退出Tessara诊所吗?"));
        QVERIFY(!login->txtUID);
        m_f->click(question->mConfirmCancel());
        checkFormReady(login, QStringLiteral("li.wei"), QStringLiteral("pw 123"));
        QCOMPARE(m_f->app().exitCalls(), 0);
    }

    void pressesDuringAnAttemptAreIgnored()
    {
        LoginWin* login = openReadyForm();
        type(login, DataServerProcess::demoUser(), DataServerProcess::demoPassword());
        m_f->click(login->loginbn);
        QCOMPARE(GetNetData::liveCount(), 1);
        // The overlay covers the buttons; the screen ignores them by itself as well.
        for (TouchArea* button : {login->loginbn, login->regbn, login->fwbn, login->mLoginService})
            button->onClick();
        QCOMPARE(GetNetData::liveCount(), 1);
        QVERIFY(!GlobalConstant::myBrowserWin);
        QVERIFY(AppFixture::settled());
        QCOMPARE(loginRequests(), 1);
    }

    void loginReplyIdDecidesTheSignIn_data()
    {
        QTest::addColumn<QByteArray>("members");
        QTest::addColumn<QString>("doctorId");
        QTest::addColumn<QString>("toast");
        const QString noReason = QStringLiteral("请求未成功，请稍后重试");
        const QString held = QStringLiteral("账号审核中");
        QTest::newRow("text id") << QByteArray(R"("uuid": "12")") << "12" << QString();
        QTest::newRow("whole number id") << QByteArray(R"("uuid": 12)") << "12" << QString();
        // 4294967296 is 2 to the power of 32 and one more than 32 bits can hold. Cut down to 32
        // bits it would turn into 0, and read through a floating-point text form it could lose its
        // plain digits.
        QTest::newRow("large whole number id") << QByteArray(R"("uuid": 4294967296)") << "4294967296" << QString();
        QTest::newRow("empty text, msg") << QByteArray(R"("uuid": "", "msg": "账号审核中")") << QString() << held;
        QTest::newRow("fraction, empty msg") << QByteArray(R"("uuid": 12.5, "msg": "")") << QString() << noReason;
        // Zero is a whole number but not an id, so it is refused like the values of the wrong
        // type.
        QTest::newRow("zero") << QByteArray(R"("uuid": 0)") << QString() << noReason;
        QTest::newRow("true") << QByteArray(R"("uuid": true)") << QString() << noReason;
        QTest::newRow("object, msg") << QByteArray(R"("uuid": {"id": 12}, "msg": "账号审核中")") << QString() << held;
        QTest::newRow("list") << QByteArray(R"("uuid": [12])") << QString() << noReason;
        QTest::newRow("null") << QByteArray(R"("uuid": null)") << QString() << noReason;
        // A reason made of blanks counts as none, so the general text is shown in place of an
        // empty toast.
        QTest::newRow("absent, blank msg") << QByteArray(R"("msg": "  ")") << QString() << noReason;
    }

    // Only a text or whole-number id signs in; anything else gives the form back with the reply's word.
    void loginReplyIdDecidesTheSignIn()
    {
        QFETCH(QByteArray, members);
        QFETCH(QString, doctorId);
        QFETCH(QString, toast);
        ScriptedHttpServer scripted;
        // The row's members are spliced in after "result": 1. The server calls the sign-in a
        // success in every row, which leaves the id alone to decide.
        scripted.json(QStringLiteral("/quorina/doctor_login.php"), R"({"result": 1, )" + members + "}");
        GlobalConstant::configure(scripted.baseUrl(), scripted.baseUrl(), scripted.baseUrl());
        LoginWin* login = openReadyForm();
        type(login, QStringLiteral("doctor"), QStringLiteral("secret"));
        m_f->click(login->loginbn);
        QVERIFY(AppFixture::settled());
        settle();
        QCOMPARE(GlobalConstant::myDoctorID, doctorId);
        if (!doctorId.isEmpty()) {
            QVERIFY(!GlobalConstant::myLoginWin);
            QVERIFY(GlobalConstant::myMainForm->isVisible());
            const QUrlQuery sent(QString::fromUtf8(scripted.received().last().body));
            // The first request after a sign-in asks for the doctor's data with the id just
            // received, so the id is also checked in the form in which it is sent on.
            QCOMPARE(scripted.received().last().path(), QStringLiteral("/quorina/doctor_info.php"));
            QCOMPARE(sent.queryItemValue(QStringLiteral("did")), doctorId);
            return;
        }
        // Nobody is signed in: the screen stays, the frame goes back out, the typed texts come back.
        QCOMPARE(toastText(), toast);
        QCOMPARE(GlobalConstant::myLoginWin.data(), login);
        QVERIFY(GlobalConstant::myMainBg);
        checkFormReady(login, QStringLiteral("doctor"), QStringLiteral("secret"));
        QCOMPARE(GlobalConstant::myMainForm->x(), double(GlobalConstant::myStageWidth));
        QVERIFY(!QFile::exists(storePath()) || !storedSettings()->contains("uname"));
        QVERIFY(m_f->credentials().passwords().isEmpty());
        // The sign-in is the one request there was: nothing may have been asked on behalf of a
        // doctor without an id.
        QCOMPARE(scripted.received().size(), 1);
    }

    void pagesTakeTheFieldsAndGiveThemBack_data()
    {
        QTest::addColumn<Opener>("opener");
        QTest::newRow("register") << Opener::Register;
        QTest::newRow("forgot password") << Opener::ForgotPassword;
        QTest::newRow("agreement") << Opener::Agreement;
    }

    void pagesTakeTheFieldsAndGiveThemBack()
    {
        QFETCH(Opener, opener);
        // Points the agreement at the test's own server, so that the page opened below has a known
        // address.
        GlobalConstant::nAgreementURL = m_server->baseUrl() + QStringLiteral("/quorina/html/agreement.php");
        LoginWin* login = openReadyForm();
        type(login, QStringLiteral("李医生"), QStringLiteral("pass word"));
        TouchArea* button = opener == Opener::Register         ? login->regbn
                            : opener == Opener::ForgotPassword ? login->fwbn
                                                               : login->mLoginService;
        const QString url = opener == Opener::Register         ? GlobalConstant::nRegisterURL
                            : opener == Opener::ForgotPassword ? GlobalConstant::nForgetPasswordURL
                                                               : GlobalConstant::nAgreementURL;
        m_f->click(button);
        BrowserWin* browser = GlobalConstant::myBrowserWin;
        QVERIFY(browser);
        // The fields are taken away while the page is open, and the texts are kept for new ones.
        // The closing check runs the keyboard slide as well, since the new fields must follow it
        // like the first.
        QVERIFY(!login->txtUID && !login->txtPWD);
        // Both sides of QCOMPARE must have the same type, hence the cast to Node*.
        QCOMPARE(browser->parentNode(), static_cast<Node*>(GlobalConstant::myTopmostMc.data()));
        QVERIFY(browser->bnReFresh->isActive());
        QCOMPARE(m_f->webViews().last()->loads(), QList<QUrl>{QUrl(url)});

        m_f->click(browser->mBack);
        QVERIFY(!GlobalConstant::myBrowserWin);
        checkFormReady(login, QStringLiteral("李医生"), QStringLiteral("pass word"));
        checkKeyboardSlide(login);
    }

    void deviceCookieIsKeptOnlyInProtectedStorage_data() { addStorageRows(); }

    // The device cookie of a sign-in outlives the sign-out that ends its session, and a
    // restart only through the protected storage: it is never written anywhere else.
    void deviceCookieIsKeptOnlyInProtectedStorage()
    {
        QFETCH(Storage, storage);
        const bool kept = storage == Storage::Stores;
        // Remembered the old way, so that every storage signs in and writes the local store.
        remember({DataServerProcess::demoUser(), {}, DataServerProcess::demoPassword()});
        MemoryCredentialStore keychain;
        CredentialStore* protectedStorage = actAs(keychain, storage);
        QByteArray given;
        {
            const auto installed = CredentialStore::slot.install(protectedStorage);
            openSignIn();
            QVERIFY(AppFixture::settled());
            QVERIFY(!GlobalConstant::myDoctorID.isEmpty());
            const std::optional<QNetworkCookie> cookie = deviceCookie();
            QVERIFY(cookie);
            QVERIFY(cookie->isHttpOnly());
            given = cookie->value();
            QVERIFY(!sessionCookies().isEmpty());

            Endpoints::doctorLogout();
            // Looked at before the logout request has been answered: the session cookies go at
            // once on this side, while the device cookie keeps its value.
            QVERIFY(sessionCookies().isEmpty());
            QCOMPARE(deviceCookie().value_or(QNetworkCookie()).value(), given);
            QVERIFY(AppFixture::settled());
        }
        QFile local(storePath());
        QVERIFY(local.open(QIODevice::ReadOnly));
        // The raw bytes of the file are searched and not single keys, so the value would be found
        // under whatever name it had been stored.
        QVERIFY(!local.readAll().contains(given));
        const QHash<QString, QString>& stored = keychain.passwords();
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            QCOMPARE(it.value().contains(QString::fromLatin1(given)), kept && it.key() == deviceKey());
        QCOMPARE(stored.contains(deviceKey()), kept);

        restart();
        const auto installed = CredentialStore::slot.install(protectedStorage);
        // Main is what puts the stored cookie back into the new app's jar. It does so some time
        // after its construction, so the check below keeps the event loop running until the cookie
        // is there.
        Main entry;
        // Read back once the window has shown its first frame.
        QTRY_COMPARE(deviceCookie().has_value(), kept);
        if (kept)
            QCOMPARE(deviceCookie()->value(), given);
    }

    // What the server sets is what the next start's first sign-in sends, renewed or not,
    // until the server expires it; the session never outlives the run.
    void deviceCookieGoesWithTheNextStartsSignInUntilExpired()
    {
        // The path limits the cookie to the sign-in address, so other requests to the server don't
        // carry it. A Max-Age of 31536000 seconds is 365 days.
        const QByteArray path = "; HttpOnly; SameSite=Strict; Path=/quorina/doctor_login.php";
        const QList<QByteArray> setByServer{"TSR_DEVICE=first" + path + "; Max-Age=31536000",
                                            "TSR_DEVICE=second" + path + "; Max-Age=31536000",
                                            "TSR_DEVICE=second" + path + "; Max-Age=0", QByteArray()};
        // Read beside the list above, one entry per start. Start 1 sends nothing and is given
        // "first"; start 2 sends "first" and is given "second"; start 3 sends "second" and is told
        // to expire it by Max-Age=0; start 4 sends nothing again.
        const QList<QByteArray> sent{QByteArray(), "TSR_DEVICE=first", "TSR_DEVICE=second", QByteArray()};
        ScriptedHttpServer scripted;
        qsizetype answered = 0;
        scripted.respond(QStringLiteral("/quorina/doctor_login.php"), [&](const ScriptedHttpServer::Request&) {
            ScriptedHttpServer::Answer answer;
            answer.body = R"({"result": 1, "uuid": "12"})";
            // Each reply also sets a session cookie, without an age. It must be missing from the
            // next start's header, which is compared as a whole and may hold the device cookie or
            // nothing.
            answer.headers = {"Set-Cookie: TSR_SESSION=s" + QByteArray::number(answered) + "; Path=/; HttpOnly"};
            if (!setByServer[answered].isEmpty())
                answer.headers << "Set-Cookie: " + setByServer[answered];
            ++answered;
            return answer;
        });
        MemoryCredentialStore keychain;
        for (qsizetype start = 0; start < setByServer.size(); ++start) {
            if (start > 0)
                restart();
            GlobalConstant::configure(scripted.baseUrl(), scripted.baseUrl(), scripted.baseUrl());
            const auto installed = CredentialStore::slot.install(&keychain);
            Main entry;
            QVERIFY(!signInAs(DataServerProcess::demoUser(), DataServerProcess::demoPassword()).isEmpty());
            QCOMPARE(scripted.received().last().headers.value("cookie"), sent[start]);
        }
        // An expired cookie has to be removed from the protected storage too, or a later start
        // would read it back.
        QVERIFY(!keychain.passwords().contains(deviceKey()));
    }

    // With its address locked out by guesses (a clinic's one NAT address), a device that
    // signed in there before still signs in, after a restart too; a new device does not.
    void signedInDeviceSignsInAtALockedAddress()
    {
        // The guesses below lock the local address out. On the shared server that would refuse the
        // sign-ins of other tests.
        DataServerProcess clinic;
        QVERIFY2(clinic.start(), qPrintable(clinic.errorString()));
        const QString user = DataServerProcess::demoUser(), password = DataServerProcess::demoPassword();
        MemoryCredentialStore keychain;
        {
            restartOn(clinic);
            const auto installed = CredentialStore::slot.install(&keychain);
            Main entry;
            QVERIFY(!signInAs(user, password).isEmpty());
            // A different name each time, so no single account collects the failures and it is the
            // address that gets locked. The last guess is still answered with the ordinary
            // refusal; the lock shows from the next sign-in on.
            for (int i = 0; i < 30; ++i)
                QCOMPARE(signInAs(QStringLiteral("nat-name%1").arg(i), QStringLiteral("guess")), QString());
            QCOMPARE(m_lastRefusal, RefusedText);
        }
        // Started without the keychain, so this app has no device cookie and stands for a new
        // device. The right password doesn't help it at the locked address.
        restartOn(clinic);
        QCOMPARE(signInAs(user, password), QString());
        QCOMPARE(m_lastRefusal, LockedText);

        // The same address and password, but with the keychain that holds the device cookie from
        // the first sign-in.
        restartOn(clinic);
        const auto installed = CredentialStore::slot.install(&keychain);
        Main entry;
        QVERIFY2(!signInAs(user, password).isEmpty(), qPrintable(m_lastRefusal));
    }

private:
    // initLogin's order from the bottom up: backdrop, main frame, login screen, top-most layer.
    LoginWin* openSignIn()
    {
        new MainBackground();
        new MainForm();
        auto* login = new LoginWin();
        new TopmostMc();
        return login;
    }

    LoginWin* openReadyForm()
    {
        LoginWin* login = openSignIn();
        m_f->clock().advance(LoginWin::READY_CHECK_MS);
        return login;
    }

    // Lets a 0.2 s slide finish on the next frame tick after its end.
    void settle() { m_f->clock().advance(LoginWin::SLIDE_MS + ManualScheduler::FRAME_MS); }

    // Types ASCII text through key events, one frame of the clock after each key.
    void typeWhileTimePasses(const QString& text)
    {
        // toLatin1() yields 0 for characters outside Latin-1, so this can't type Chinese text. The
        // clock moves after each key so that whatever the screen does over time happens between
        // the keys.
        for (const QChar c : text) {
            QTest::keyClick(&m_f->window(), c.toLatin1());
            m_f->clock().advance(ManualScheduler::FRAME_MS);
        }
    }

    static void type(LoginWin* login, const QString& user, const QString& password)
    {
        // Sets the texts directly, without focus or key events. The fields must exist already, so
        // the readiness check has to have run.
        login->txtUID->setText(user);
        login->txtPWD->setText(password);
    }

    void checkFormReady(LoginWin* login, const QString& user, const QString& password)
    {
        QVERIFY(login->txtUID && login->txtPWD);
        QVERIFY(login->txtUID->isVisible() && login->txtPWD->isVisible());
        QCOMPARE(login->txtUID->text(), user);
        QCOMPARE(login->txtPWD->text(), password);
        for (TouchArea* button : {login->loginbn, login->regbn, login->fwbn, login->mLoginService})
            QVERIFY(button->isActive());
    }

    // Focus alone moves nothing; the soft keyboard shown for the focused field lifts
    // backdrop, panel and fields by 200 units and lets them down again as it hides.
    void checkKeyboardSlide(LoginWin* login)
    {
        clickField(login->txtPWD);
        settle();
        checkLifted(login, 0);
        // The lift is a fixed 200 units, 150 pixels at this scale, and doesn't follow the
        // keyboard's height of 600.
        m_keyboard->setHeightPx(600);
        settle();
        checkLifted(login, Lift);
        m_keyboard->setHeightPx(0);
        settle();
        checkLifted(login, 0);
    }

    void clickField(const NativeTextField* field)
    {
        m_f->click(QPointF(field->x() + field->width() / 2, field->y() + field->height() / 2));
    }

    static void checkLifted(LoginWin* login, double lift)
    {
        // The backdrop rests at 0, so its height is the negative lift. The panel and the two
        // fields each have a stored resting height; comparing all four shows that they move
        // together.
        QCOMPARE(GlobalConstant::myMainBg->y(), -lift);
        QCOMPARE(login->y(), login->saveY - lift);
        QCOMPARE(login->txtUID->y(), login->uidY - lift);
        QCOMPARE(login->txtPWD->y(), login->pwdY - lift);
    }

    void checkSignedIn(const QString& user, const QString& keptPassword)
    {
        // The usual case: the fixture's own protected storage, and no password left under the
        // store's old key.
        checkSignedIn(user, m_f->credentials(), keptPassword, QString());
    }

    // Signed in as `user`, who is remembered with `keptPassword` in `keychain`
    // and `oldPassword` under the store's old key (empty: none).
    void checkSignedIn(const QString& user, const MemoryCredentialStore& keychain, const QString& keptPassword,
                       const QString& oldPassword)
    {
        QVERIFY(!GlobalConstant::myLoginWin);
        QVERIFY(!GlobalConstant::myMainBg);
        QVERIFY(!GlobalConstant::myDoctorID.isEmpty());
        QVERIFY(GlobalConstant::myMainForm->isVisible());
        // The doctor's data is requested after the sign-in, and the server notes it in its own
        // process, so it may take a moment to show in the journal.
        QVERIFY(AppFixture::waitFor(
            [this] { return !m_server->lastRequest(QStringLiteral("doctor_info.php")).method.isEmpty(); }));
        const std::unique_ptr<QSettings> stored = storedSettings();
        QCOMPARE(stored->value("uname").toString(), user);
        // Checked apart from the value: a key left behind with an empty text would read the same
        // as a missing one in the next line.
        QCOMPARE(stored->contains("password"), !oldPassword.isEmpty());
        QCOMPARE(stored->value("password").toString(), oldPassword);
        QCOMPARE(keychain.passwords().value(user), keptPassword);
    }

    static void addStorageRows()
    {
        QTest::addColumn<Storage>("storage");
        QTest::newRow("no protected storage at all") << Storage::None;
        QTest::newRow("no secret service") << Storage::NoSecretService;
        QTest::newRow("secret service refuses the write") << Storage::RefusesWrites;
        QTest::newRow("secret service stores it") << Storage::Stores;
    }

    // Makes `keychain` answer as `storage` does; returns what to install as the protected storage.
    static CredentialStore* actAs(MemoryCredentialStore& keychain, Storage storage)
    {
        keychain.setAvailable(storage != Storage::NoSecretService);
        keychain.setWritable(storage != Storage::RefusesWrites);
        // The null pointer is installed like a store would be and means that there is no protected
        // storage, which is a different case from one that can't be reached.
        return storage == Storage::None ? nullptr : &keychain;
    }

    // Ends the app and starts it again on the same data directory.
    void restart() { restartOn(*m_server); }

    void restartOn(DataServerProcess& server)
    {
        // Requests and writes still under way are allowed to finish first, as the next start is
        // judged by what this one left in the storages.
        QVERIFY(AppFixture::settled());
        m_f.reset();
        // The shared object holds the open local store. It is dropped so that the new app reads
        // the file again and not values kept in memory. The temporary directory itself stays, and
        // so does the fake keyboard.
        GlobalConstant::myShareObject.reset();
        m_f = appOnServer(server, Screen);
    }

    // Signs in through the endpoint; the doctor's id, empty when refused (m_lastRefusal says why).
    QString signInAs(const QString& user, const QString& password)
    {
        // Shared: a reply that comes after the wait still has somewhere to go.
        auto body = std::make_shared<QByteArray>();
        // Takes down the raw text of the next reply, since the id and the reason are both wanted
        // whether the endpoint reports success or failure. If no text arrives, parsing gives an
        // empty object and both come out empty.
        m_f->http().watchNext([body](const QByteArray& text) { *body = text; });
        AppFixture::ask<LoginReply>([&](Lifetime life, ReplyOk<LoginReply> ok, GetNetData::Fail fail) {
            Endpoints::doctorLogin(user, password, life, ok, fail);
        });
        const QJsonObject reply = QJsonDocument::fromJson(*body).object();
        m_lastRefusal = reply.value(QStringLiteral("msg")).toString();
        // Going through QVariant makes text of an id that is sent as a string or as a number.
        return reply.value(QStringLiteral("uuid")).toVariant().toString();
    }

    static QUrl loginUrl() { return QUrl(GlobalConstant::nLoginURL); }
    static QString deviceKey() { return DeviceCookieJar::storageKey(loginUrl()); }
    // The jar's device cookie for the sign-in address.
    static std::optional<QNetworkCookie> deviceCookie()
    {
        // The jar matches cookies by path, so it has to be asked with the sign-in address; with
        // another address of the server this cookie would not be listed.
        for (const QNetworkCookie& cookie : Http::instance()->manager()->cookieJar()->cookiesForUrl(loginUrl()))
            if (cookie.name() == DeviceCookieJar::CookieName)
                return cookie;
        return std::nullopt;
    }
    // What every other request of the data server carries.
    static QList<QNetworkCookie> sessionCookies()
    {
        // The doctor's data address lies outside the device cookie's path, so what is returned
        // here leaves that cookie out.
        return Http::instance()->manager()->cookieJar()->cookiesForUrl(QUrl(GlobalConstant::nDoctorInfoURL));
    }

    void remember(const Remembered& r)
    {
        // Has to run before the login screen is built, which looks for the remembered sign-in as
        // it opens. Empty members are left out, so that the key is absent and not present with an
        // empty text.
        QSettings stored(storePath(), QSettings::IniFormat);
        if (!r.name.isEmpty())
            stored.setValue("uname", r.name);
        if (!r.oldPassword.isEmpty())
            stored.setValue("password", r.oldPassword);
        // Writes the file now, so that the app's own settings object finds the values when it
        // opens the same path.
        stored.sync();
        if (!r.storedPassword.isEmpty())
            m_f->credentials().setStoredPassword(r.name, r.storedPassword);
    }

    QString storePath() const { return m_store->filePath(GlobalConstant::myShareObjectName + ".ini"); }
    std::unique_ptr<QSettings> storedSettings() const
    {
        // A new object for each look reads what is in the file, rather than an earlier state.
        return std::make_unique<QSettings>(storePath(), QSettings::IniFormat);
    }

    int loginRequests()
    {
        int n = 0;
        for (const DataServerProcess::Request& r : m_server->journal())
            n += r.script() == QLatin1String("doctor_login.php");
        return n;
    }

    static QString toastText()
    {
        // An empty text when no toast has been shown, so a missing toast fails the comparison
        // instead of crashing.
        return GlobalConstant::myComInfoBall ? GlobalConstant::myComInfoBall->infoTxt->text() : QString();
    }

    std::unique_ptr<DataServerProcess> m_server;
    std::unique_ptr<FakeSoftKeyboard> m_keyboard;
    ServiceSlot<SoftKeyboard>::Installed m_keyboardInstalled;
    std::unique_ptr<TemporaryLocalStore> m_store;
    std::unique_ptr<AppFixture> m_f;
    QString m_lastRefusal;
};

// As the Q_OBJECT class is defined in this .cpp file, the generated meta-object code is included
// right after this line.
QTEST_MAIN(TestLogin)
#include "tst_login.moc"
