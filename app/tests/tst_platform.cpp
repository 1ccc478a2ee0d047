/*
 * Runs Qt Test cases against the classes that tie the app to its platform: back key, keep-awake,
 * opening addresses, native text fields and stored passwords. The cases that need keys or clicks
 * share one AppFixture window, made before the first case and dropped after the last. Programs and
 * desktop services are replaced in-process where possible: a recorder takes URLs, a small D-Bus
 * object plays the screen saver, and a fake keyboard sets heights. The check for a missing secret
 * service starts this same executable again as a child, marked by an environment variable. That
 * child has no window, so only that one case can run in it.
 */
#include "AppFixture.h"
#include "FakeSoftKeyboard.h"

#include "display/TouchArea.h"
#include "store/KeychainCredentialStore.h"
#include "system/QtApplication.h"
#include "system/QtSystemBrowser.h"
#include "system/ScreenSaverInhibitor.h"
#include "text/QtNativeTextField.h"

#include <QDesktopServices>
#include <QFontMetricsF>
#include <QProcess>
#include <QQuickItem>
#include <QRandomGenerator>
#include <QtTest>

#include <QDBusConnection>

#include <cmath>
#include <memory>

namespace {

// Compared for exact equality, so adding or dropping one hint in the field's password mode fails
// the test until this set follows.
const Qt::InputMethodHints PasswordHints =
    Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase | Qt::ImhHiddenText;
// TextInput.EchoMode
constexpr int EchoNormal = 0;
constexpr int EchoPassword = 2;

// The child run of keychainWithoutSecretService sets this.
const char* const NoSecretServiceChild = "TSR_TEST_NO_SECRET_SERVICE_CHILD";

// A focused item that records the keys delivered to the scene.
class KeyRecorder : public QQuickItem {
public:
    // Auto-repeated presses count too, since each one arrives as its own keyPressEvent.
    int presses = 0;
    int releases = 0;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        // Accepting ends the event here, so it does not go on to parent items.
        ++presses;
        e->accept();
    }
    void keyReleaseEvent(QKeyEvent* e) override
    {
        ++releases;
        e->accept();
    }
};

// Stands in for every scheme the address table uses, so no real program starts.
class UrlHandler : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // Has to be a slot named open taking one QUrl: QDesktopServices finds it by the name given to
    // setUrlHandler.
    void open(const QUrl& url) { opened.append(url); }
};

// Outcome of one read. If answered is false, the wait ran out and the other fields mean nothing.
// With available true, an empty password means that the account has no entry.
struct ReadResult {
    bool answered = false;
    bool available = false;
    QString password;
};

// Turns the store's callback into a return value by waiting until the callback has set answered,
// or until the limit of 20000 is reached.
ReadResult readPassword(CredentialStore& store, const QString& account)
{
    ReadResult r;
    store.readPassword(account, [&r](bool available, const QString& password) { r = {true, available, password}; });
    AppFixture::waitFor([&] { return r.answered; }, 20000);
    return r;
}

// The optional keeps "no answer yet" apart from "answered false" while waiting. The result merges
// them: a write that never answered also returns false.
bool writePassword(CredentialStore& store, const QString& account, const QString& password)
{
    std::optional<bool> ok;
    store.writePassword(account, password, [&ok](bool done) { ok = done; });
    AppFixture::waitFor([&] { return ok.has_value(); }, 20000);
    return ok.value_or(false);
}

// Works like writePassword: false stands for a refused removal as well as for no answer in time.
bool removePassword(CredentialStore& store, const QString& account)
{
    std::optional<bool> ok;
    store.removePassword(account, [&ok](bool done) { ok = done; });
    AppFixture::waitFor([&] { return ok.has_value(); }, 20000);
    return ok.value_or(false);
}

// Sixty-four random bits in hexadecimal, so that runs against a real keyring meet neither each
// other's entries nor the user's. A value of 255 would give "tst-platform-ff".
QString uniqueAccount()
{
    return QStringLiteral("tst-platform-%1").arg(QRandomGenerator::global()->generate64(), 0, 16);
}

// The desktop's screen saver as the session bus offers it.
class ScreenSaverService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    QStringList inhibitedBy;
    QList<uint> released;
    // Raised before it is handed out, so the first caller gets 42. After each Inhibit it equals
    // the cookie given last, which the test relies on when it compares it with released.
    uint nextCookie = 41;
public slots:
    // The slot names are the D-Bus method names that callers ask for, so their spelling and
    // capitals are part of the interface.
    uint Inhibit(const QString& application, const QString&)
    {
        inhibitedBy.append(application);
        return ++nextCookie;
    }
    void UnInhibit(uint cookie) { released.append(cookie); }
};

} // namespace

// Qt Test calls the private slots in the order they are declared. A slot ending in _data fills the
// table for the slot of the same name, which then runs once per row.
class TestPlatform : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The child run checks only the keychain, so it makes no window and m_fixture stays null.
        // A case that uses the fixture cannot run there.
        if (qEnvironmentVariableIsSet(NoSecretServiceChild))
            return;
        m_fixture = std::make_unique<AppFixture>();
        m_fixture->window().requestActivate();
        // Key events reach the focused item only while its window is active. If this fails, Qt
        // Test runs none of the cases.
        QVERIFY(QTest::qWaitForWindowActive(&m_fixture->window()));
    }
    // In the child run the pointer is already null and the reset does nothing.
    void cleanupTestCase() { m_fixture.reset(); }

    // Back key ---------------------------------------------------------------

    void backKeyReachesHandlersAndSuppressedOnesAreConsumed_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("suppress");
        // "signalled" says whether backKey is emitted, "delivered" whether the focused item still
        // sees the key. Only a back key that is also suppressed is kept from the item.
        QTest::addColumn<bool>("signalled");
        QTest::addColumn<bool>("delivered");
        QTest::newRow("escape suppressed") << int(Qt::Key_Escape) << true << true << false;
        QTest::newRow("escape left to the system") << int(Qt::Key_Escape) << false << true << true;
        QTest::newRow("android back suppressed") << int(Qt::Key_Back) << true << true << false;
        QTest::newRow("android back left to the system") << int(Qt::Key_Back) << false << true << true;
        // Suppression is asked for here but has no effect: no backKey is emitted for this key, so
        // the handler that would suppress it never runs.
        QTest::newRow("other key") << int(Qt::Key_A) << true << false << true;
    }
    void backKeyReachesHandlersAndSuppressedOnesAreConsumed()
    {
        QFETCH(int, key);
        QFETCH(bool, suppress);
        QFETCH(bool, signalled);
        QFETCH(bool, delivered);
        KeyRecorder recorder;
        // This sets only the visual parent and gives no ownership, so the recorder can live on the
        // stack and leaves the scene when the case ends.
        recorder.setParentItem(m_fixture->window().contentItem());
        recorder.forceActiveFocus();
        QtApplication app;
        int backKeys = 0;
        connect(&app, &Application::backKey, this, [&](BackKeyEvent* e) {
            ++backKeys;
            if (suppress)
                e->suppressDefault();
        });
        // A click is a press and a release. The pair may raise backKey only once, and a suppressed
        // key must lose both halves, or the item would see a release without its press.
        QTest::keyClick(&m_fixture->window(), Qt::Key(key));
        QCOMPARE(backKeys, signalled ? 1 : 0);
        QCOMPARE(recorder.presses, delivered ? 1 : 0);
        QCOMPARE(recorder.releases, delivered ? 1 : 0);
    }

    void heldBackKeyIsOnePress()
    {
        KeyRecorder recorder;
        recorder.setParentItem(m_fixture->window().contentItem());
        recorder.forceActiveFocus();
        QtApplication app;
        int backKeys = 0;
        connect(&app, &Application::backKey, this, [&](BackKeyEvent* e) {
            ++backKeys;
            e->suppressDefault();
        });
        QWindow* window = &m_fixture->window();
        QTest::sendKeyEvent(QTest::Press, window, Qt::Key_Back, QString(), Qt::NoModifier);
        for (int i = 0; i < 3; ++i) {
            // The last argument marks the event as auto-repeat. Press, three repeats and release
            // make five events, yet only one backKey may come of them and none may reach the
            // recorder.
            QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Back, Qt::NoModifier, QString(), true);
            QCoreApplication::sendEvent(window, &repeat);
        }
        QTest::sendKeyEvent(QTest::Release, window, Qt::Key_Back, QString(), Qt::NoModifier);
        QCOMPARE(backKeys, 1);
        QCOMPARE(recorder.presses + recorder.releases, 0);
    }

    // Keep-awake on the desktop -----------------------------------------------

    void keepAwakeInhibitsTheDesktopScreenSaverOnce()
    {
        ScreenSaverService service;
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected())
            QSKIP("no session bus: run inside scripts/with-keyring.sh");
        // Registration fails when another program owns the name, as on a desktop with its own
        // screen saver. The case then skips, since the calls would go to that program.
        if (!bus.registerService(QStringLiteral("org.freedesktop.ScreenSaver")))
            QSKIP("the session already has a screen saver");
        bus.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &service, QDBusConnection::ExportAllSlots);
        // Runs on early returns from failed checks too. It is declared after service, so the bus
        // lets go of the object before it is destroyed. The inhibitor and the application,
        // declared later still, are gone by then.
        auto unregister = qScopeGuard([&] {
            bus.unregisterObject(QStringLiteral("/org/freedesktop/ScreenSaver"));
            bus.unregisterService(QStringLiteral("org.freedesktop.ScreenSaver"));
        });

        ScreenSaverInhibitor inhibitor;
        // Every activation asks again; the session sees one inhibition.
        inhibitor.setInhibited(true);
        inhibitor.setInhibited(true);
        QTRY_VERIFY(inhibitor.isInhibited());
        // The inhibition is now known to be in place, and a further request must still add no
        // second call.
        inhibitor.setInhibited(true);
        QCOMPARE(service.inhibitedBy.size(), 1);
        inhibitor.setInhibited(false);
        QVERIFY(!inhibitor.isInhibited());
        // The inhibitor reports itself off at once, while the release reaches the service later,
        // hence the retrying compare. The one cookie given so far is 42, so the list must be {42}.
        QTRY_COMPARE(service.released, QList<uint>{service.nextCookie});

        // Switched off before the session answered: the late cookie is given back.
        inhibitor.setInhibited(true);
        // This second inhibition gets cookie 43, which must come back although nobody wants it any
        // more. Otherwise the session would keep the screen on with no one left to release it.
        inhibitor.setInhibited(false);
        QTRY_COMPARE(service.released.size(), 2);
        QVERIFY(!inhibitor.isInhibited());
        QCOMPARE(service.released.last(), service.nextCookie);

        // The application object of a desktop build keeps the screen on through the same service.
        QtApplication application;
        application.keepScreenAwake(true);
        // The counts run on from the inhibitor's part above: two inhibitions there and one here
        // make three, the last with cookie 44.
        QTRY_COMPARE(service.inhibitedBy.size(), 3);
        application.keepScreenAwake(false);
        QTRY_COMPARE(service.released.size(), 3);
        QCOMPARE(service.released.last(), service.nextCookie);
    }

    // Web addresses leave the app everywhere, store addresses where the system takes them

    void systemBrowserOpensWhatTheSystemHandles_data()
    {
        QTest::addColumn<QString>("address");
        // One column per system, each holding the expected result of open. Web addresses pass on
        // all three, and store schemes only on the phone they belong to.
        QTest::addColumn<bool>("desktop");
        QTest::addColumn<bool>("android");
        QTest::addColumn<bool>("ios");
        QTest::newRow("http") << "http://127.0.0.1:9/tessara.apk" << true << true << true;
        QTest::newRow("https") << "https://127.0.0.1:9/page" << true << true << true;
        // QUrl lower-cases the scheme when it parses an address, so this row and the upper-case
        // market row must behave like their lower-case forms.
        QTest::newRow("upper-case scheme") << "HTTP://127.0.0.1:9/page" << true << true << true;
        QTest::newRow("market") << "market://details?id=org.tessara.doctor" << false << true << false;
        QTest::newRow("upper-case market") << "MARKET://details?id=org.tessara.doctor" << false << true << false;
        QTest::newRow("itms-apps") << "itms-apps://apps.example.org/app/id1234" << false << false << true;
        QTest::newRow("itms-services") << "itms-services://?action=download-manifest&url=https://127.0.0.1:9/m.plist"
                                       << false << false << true;
        QTest::newRow("store scheme alone") << "market:" << false << false << false;
        QTest::newRow("file") << "file:///etc/passwd" << false << false << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false << false << false;
        QTest::newRow("ftp") << "ftp://127.0.0.1:9/file" << false << false << false;
        QTest::newRow("empty") << "" << false << false << false;
        QTest::newRow("relative") << "page.html?x=1" << false << false << false;
        // The scheme alone is not enough: this parses as http with a relative path and no host,
        // and must be refused.
        QTest::newRow("http without host") << "http:page.html" << false << false << false;
    }
    void systemBrowserOpensWhatTheSystemHandles()
    {
        QFETCH(QString, address);
        QFETCH(bool, desktop);
        QFETCH(bool, android);
        QFETCH(bool, ios);
        const QUrl url(address);

        // The real adapter of this desktop build: a handler for every scheme stands in for the programs.
        UrlHandler handler;
        // Includes schemes the adapter must refuse. If it did pass one on, the handler would
        // record it and the test would fail, instead of a program starting.
        const QStringList schemes{"http", "https", "market", "itms-apps", "itms-services", "file", "javascript", "ftp"};
        for (const QString& scheme : schemes)
            QDesktopServices::setUrlHandler(scheme, &handler, "open");
        // The handlers are registered for the whole process, so they must go before handler, a
        // local object, is destroyed. Being declared after it, the guard runs first.
        auto unset = qScopeGuard([&] {
            for (const QString& scheme : schemes)
                QDesktopServices::unsetUrlHandler(scheme);
        });
        QtSystemBrowser browser;
        QCOMPARE(browser.open(url), desktop);
        // The return value and the effect are checked together: a refused address must return
        // false and also leave the handler untouched.
        QCOMPARE(handler.opened, desktop ? QList<QUrl>{url} : QList<QUrl>{});

        // The phones' stores, through the double that takes their schemes.
        RecordingSystemBrowser androidBrowser;
        // Only store schemes are set here; the web rows expect the double to take http and https
        // without being told.
        androidBrowser.setStoreSchemes({"market"});
        QCOMPARE(androidBrowser.open(url), android);
        RecordingSystemBrowser iosBrowser;
        iosBrowser.setStoreSchemes({"itms-apps", "itms-services"});
        QCOMPARE(iosBrowser.open(url), ios);
    }

    // Text fields ---------------------------------------------------------------

    void textFieldHeightFollowsItsFont_data()
    {
        QTest::addColumn<int>("px");
        QTest::newRow("small") << 12;
        // These two sizes follow the formula of the login field test below: ceil(30 * 1) + 6 = 36
        // and ceil(30 * 1.5) + 6 = 51.
        QTest::newRow("login at scale 1") << 36;
        QTest::newRow("login at scale 1.5") << 51;
        QTest::newRow("large") << 80;
    }
    void textFieldHeightFollowsItsFont()
    {
        QFETCH(int, px);
        std::unique_ptr<QtNativeTextField> field(makeField());
        // Takes x, y and width only; the height comes from the font size, so it is checked after
        // setFontSize.
        field->setGeometry(110, 130, 300);
        field->setFontSize(px);
        QFont font(QStringLiteral("Noto Sans CJK SC"));
        font.setPixelSize(px);
        const QFontMetricsF metrics(font);
        // Twice the line height less the pixel size, rounded. If ascent and descent came to 52 at
        // 36 px, the field would be 2 * 52 - 36 = 68 high. The font family must match the field's
        // for this to hold.
        const double expected = std::round(2 * (metrics.ascent() + metrics.descent()) - px);
        QCOMPARE(field->height(), expected);
        QCOMPARE(QRectF(field->box()->position(), field->box()->size()), QRectF(110, 130, 300, expected));
        QCOMPARE(field->input()->property("font").value<QFont>().pixelSize(), px);
        // Setting the size again in password mode must give the same height, so that a masked
        // field lines up with a plain one.
        field->setPassword(true);
        field->setFontSize(px);
        QCOMPARE(field->height(), expected);
    }

    // A password of common length shows whole in the login field, no dot scrolled out
    // past the left edge, as its letters would.
    void passwordOfCommonLengthFitsTheLoginField_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<QString>("password");
        for (const double scale : {0.75, 1.0, 1.5}) {
            QTest::addRow("demo at %g", scale) << scale << QStringLiteral("tessara2026");
            QTest::addRow("12 characters at %g", scale) << scale << QStringLiteral("Zhang#2024ab");
        }
    }
    void passwordOfCommonLengthFitsTheLoginField()
    {
        QFETCH(double, scale);
        QFETCH(QString, password);
        std::unique_ptr<QtNativeTextField> field(makeField());
        // Font size and width grow with the scale together. At 0.75 the font is ceil(22.5) + 6 =
        // 29 px in a field 225 wide; at 1.5 it is 51 px in 450.
        field->setFontSize(int(std::ceil(30 * scale)) + 6);
        field->setPassword(true);
        field->setGeometry(110, 130, 300 * scale);
        field->setText(password);
        QQuickItem* input = field->input();
        // The comparison below says something only once the input has a real width.
        QVERIFY(input->width() > 0);
        QVERIFY2(
            input->property("contentWidth").toDouble() <= input->width(),
            qPrintable(QStringLiteral("%1 > %2").arg(input->property("contentWidth").toDouble()).arg(input->width())));
    }

    void passwordFieldIsMaskedAndKeptFromTheKeyboardsMemory()
    {
        std::unique_ptr<QtNativeTextField> field(makeField());
        QQuickItem* input = field->input();
        // Set before the mode changes, so the checks also show that switching to password and back
        // keeps the text.
        field->setText(QStringLiteral("秘密 pw"));

        field->setPassword(true);
        QVERIFY(field->isPassword());
        QCOMPARE(input->property("echoMode").toInt(), EchoPassword);
        QCOMPARE(Qt::InputMethodHints(input->property("inputMethodHints").toInt()), PasswordHints);
        QCOMPARE(field->text(), QStringLiteral("秘密 pw"));
        // displayText is what the input draws. It must hide the letters while text() still returns
        // them.
        QVERIFY(!input->property("displayText").toString().contains(QStringLiteral("pw")));

        field->setPassword(false);
        QCOMPARE(input->property("echoMode").toInt(), EchoNormal);
        QCOMPARE(Qt::InputMethodHints(input->property("inputMethodHints").toInt()), Qt::ImhNone);
        QCOMPARE(input->property("displayText").toString(), QStringLiteral("秘密 pw"));
    }

    // A focused field reports the keyboard only while one is really shown: a
    // hardware keyboard alone (focus, no soft keyboard) opens nothing.
    void typedTextIsReadBackAndOnlyAShownKeyboardOpens()
    {
        FakeSoftKeyboard keyboard;
        // Kept in a variable so that the installation lasts for the whole case. The field,
        // declared later, is destroyed before it, and the keyboard after it.
        const auto installed = SoftKeyboard::slot.install(&keyboard);
        std::unique_ptr<QtNativeTextField> field(makeField());
        field->setGeometry(100, 300, 400);
        field->setFontSize(36);
        field->setText(QStringLiteral("doc"));
        QSignalSpy opened(field.get(), &NativeTextField::keyboardOpened);
        QSignalSpy closed(field.get(), &NativeTextField::keyboardClosed);

        // The field spans x from 100 to 500. A click at 480 lands past the short text and puts the
        // cursor at its end, so the typed " 01" is appended to "doc".
        m_fixture->click(QPointF(480, 300 + field->height() / 2));
        QVERIFY(field->input()->hasActiveFocus());
        QCOMPARE(opened.size(), 0);
        typeText(" 01");
        QCOMPARE(field->text(), QStringLiteral("doc 01"));
        QCOMPARE(field->keyboardHeight(), 0);

        keyboard.setHeightPx(700);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(field->keyboardHeight(), 700);
        keyboard.setHeightPx(0);
        QCOMPARE(closed.size(), 1);
        // Rising from 0 again counts as a new opening, even at another height.
        keyboard.setHeightPx(650);
        QCOMPARE(opened.size(), 2);

        // Hiding the field must report the keyboard as closed, although the fake one still stands
        // at 650. Keys typed after this no longer reach the text.
        field->setVisible(false);
        QVERIFY(!field->isVisible());
        QCOMPARE(closed.size(), 2);
        typeText("x");
        QCOMPARE(field->text(), QStringLiteral("doc 01"));
        // A keyboard shown for something else is not this field's.
        keyboard.setHeightPx(0);
        // The drop to 0 first makes this a fresh showing, which the hidden field must not report.
        keyboard.setHeightPx(700);
        QCOMPARE(opened.size(), 2);

        field->setText(QStringLiteral("账户"));
        QCOMPARE(field->text(), QStringLiteral("账户"));
    }

    void textFieldFloatsAboveTheSceneAndIsReleased()
    {
        std::unique_ptr<QtNativeTextField> field(makeField());
        field->setGeometry(100, 500, 300);
        QPointer<QQuickItem> box = field->box();
        // The field's top edge is at 500. A click 10 below it goes to the field even with a cover
        // over the whole stage, and one 10 above it reaches the cover.
        QVERIFY(!sceneGetsClickAt(QPointF(200, 510)));
        QVERIFY(field->input()->hasActiveFocus());
        QVERIFY(sceneGetsClickAt(QPointF(200, 490)));
        field.reset();
        // The QPointer clears itself when the box is deleted, which shows that the field takes its
        // item out of the scene with it.
        QVERIFY(box.isNull());
    }

    // Protected storage -----------------------------------------------------------

    void keychainRemembersPasswords()
    {
        KeychainCredentialStore store;
        const QString account = uniqueAccount();
        const ReadResult missing = readPassword(store, account);
        QVERIFY(missing.answered);
        if (!missing.available) {
            // Without this variable a missing service is only a reason to skip. With it, a service
            // was promised, and skipping would hide a broken setup.
            if (qEnvironmentVariableIsSet("TSR_SECRET_SERVICE"))
                QFAIL("a secret service was set up, yet the keychain reports none");
            QSKIP("no secret service reachable: run the tests inside scripts/with-keyring.sh");
        }
        QCOMPARE(missing.password, QString());

        QVERIFY(writePassword(store, account, QStringLiteral("第一 pass")));
        QCOMPARE(readPassword(store, account).password, QStringLiteral("第一 pass"));
        // A second write to the same account replaces the first password. The read of another
        // account below checks that entries do not mix.
        QVERIFY(writePassword(store, account, QStringLiteral("second")));
        QCOMPARE(readPassword(store, account).password, QStringLiteral("second"));
        QCOMPARE(readPassword(store, uniqueAccount()).password, QString());

        QVERIFY(removePassword(store, account));
        const ReadResult gone = readPassword(store, account);
        // A removed entry reads as available with an empty password, the same as one that never
        // existed. Unavailable is kept for a store that cannot be reached.
        QVERIFY(gone.available);
        QCOMPARE(gone.password, QString());
    }

    void keychainWithoutSecretServiceIsUnavailable()
    {
        if (qEnvironmentVariableIsSet(NoSecretServiceChild)) {
            KeychainCredentialStore store;
            const ReadResult r = readPassword(store, uniqueAccount());
            // Having no service must still produce an answer; a read that stayed silent would fail
            // here.
            QVERIFY(r.answered);
            QVERIFY(!r.available);
            QVERIFY(!writePassword(store, uniqueAccount(), QStringLiteral("pw")));
            return;
        }
        // The secret service is found once per process: look without one in a child.
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(NoSecretServiceChild, "1");
        // A socket path that does not exist replaces the inherited address, so the child cannot
        // connect to the session bus of the parent.
        env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tsr-test-bus");
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        // Naming the function makes Qt Test run only this case in the child, where the variable
        // leads it into the branch above.
        child.start(QCoreApplication::applicationFilePath(), {"keychainWithoutSecretServiceIsUnavailable"});
        // Longer than the child's two waits of at most 20000 each, so a slow child can still
        // report its own failure.
        QVERIFY(child.waitForFinished(60000));
        // The exit code counts only after a normal exit, so a crash is checked separately. The
        // child's merged output becomes the failure message.
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, child.readAll().constData());
    }

private:
    // Whether a touch area drawn on top of the whole scene gets a click at `p`.
    bool sceneGetsClickAt(QPointF p)
    {
        // Covers the full 720 by 1280 scene, so a click it misses was taken by something floating
        // above the stage.
        auto* cover = new TouchArea(720, 1280, m_fixture->stage());
        bool pressed = false;
        cover->onPress = [&](QPointF) { pressed = true; };
        m_fixture->click(p);
        // Removed before returning, so that it does not catch the clicks of later checks.
        m_fixture->stage()->removeChild(cover);
        return pressed;
    }

    void typeText(const char* text)
    {
        // Sends each byte as its own key click to the window, so the text goes to whichever item
        // has focus. This suits ASCII only; the cases set Chinese text with setText.
        for (const char* c = text; *c; ++c)
            QTest::keyClick(&m_fixture->window(), *c);
    }

    // The cast is unchecked and relies on m_textFields being the Qt factory. The caller owns the
    // result, so each case puts it in a unique_ptr.
    QtNativeTextField* makeField() { return static_cast<QtNativeTextField*>(m_textFields.create(nullptr)); }

    std::unique_ptr<AppFixture> m_fixture;
    QtNativeTextFieldFactory m_textFields;
};

int main(int argc, char** argv)
{
    // Must exist before the test object and outlive it, because the test's members create windows
    // and text items. The order of these two locals ensures both.
    QGuiApplication app(argc, argv);
    TestPlatform test;
    // Returns zero only when no case failed, which is what the parent run reads from its child.
    // Passing argv on lets that child name a single case.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_platform.moc"
