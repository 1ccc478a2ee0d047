/*
 * Builds a whole running app for a test and takes it down again. start() puts the data directory
 * and device doubles in place first, then the fixture and the server's addresses, and only then
 * Main, which is driven by advancing the manual clock. A failed check returns early and leaves
 * m_started false.
 */
#include "JoinedApp.h"

#include "AppSteps.h"
#include "DataServerProcess.h"
#include "RecordingWebView.h"

#include "Main.h"
#include "login/RememberedSignIn.h"
#include "static/GlobalConstant.h"
#include "store/LocalStore.h"
#include "win/content/MoreSettingsWin.h"
#include "win/content/Pages.h"

#include <QtTest>

JoinedApp::JoinedApp(DataServerProcess& server, Start start, QSize screen, QScreen* display)
{
    // The parameter `start` hides the method of the same name, hence the explicit this.
    this->start(server, start, screen, display);
}

void JoinedApp::start(DataServerProcess& server, Start start, QSize screen, QScreen* display)
{
    m_dataDir = std::make_unique<QTemporaryDir>();
    LocalStore::setDataDirectory(m_dataDir->path());
    m_voice = std::make_unique<FakeVoiceDevices>();
    m_voiceInstalled = VoiceDevices::slot.install(m_voice.get());
    m_picker = std::make_unique<FakeMediaPicker>();
    m_pickerInstalled = MediaPicker::slot.install(m_picker.get());
    m_keyboard = std::make_unique<FakeSoftKeyboard>();
    m_keyboardInstalled = SoftKeyboard::slot.install(m_keyboard.get());
    Pages::registerAll();
    m_f = std::make_unique<AppFixture>(screen, display, QDateTime::currentDateTime());
    server.configureApp();
    server.clearJournal();
    // The account remembered from an earlier sign-in, as a returning doctor has it.
    if (start != Start::AtLogin) {
        // Password and user name must both be stored before Main is made, so that its opening
        // finds them.
        const QString user = DataServerProcess::demoUser();
        m_f->credentials().setStoredPassword(user, DataServerProcess::demoPassword());
        auto store = LocalStore::open(GlobalConstant::myShareObjectName);
        store->setValue(RememberedSignIn::KEY_USER, user);
        store->flush();
    }
    m_main = std::make_unique<Main>();
    m_stat = qobject_cast<RecordingWebView*>(m_f->webViews().create(m_f->stage()));
    GlobalConstant::attachStatWebView(m_stat);
    m_f->clock().advance(Main::OPENING_DELAY_MS);
    if (start == Start::Opening) {
        m_started = true;
        return;
    }
    QVERIFY(AppFixture::waitFor([] { return bool(GlobalConstant::myLoginWin); }));
    if (start == Start::SignedIn) {
        // The login window closing and the doctor's details arriving are separate steps, so each
        // has its own wait.
        QVERIFY(AppFixture::waitFor([] { return !GlobalConstant::myLoginWin; }, 10000));
        QVERIFY(AppFixture::waitFor([] { return GlobalConstant::myDoctorInfo.has_value(); }));
        // One frame more than the slide lasts, so that it has surely ended.
        m_f->clock().advance(MoreSettingsWin::SLIDE_MS + ManualScheduler::FRAME_MS);
        QVERIFY(AppFixture::settled());
    }
    m_started = true;
}

JoinedApp::~JoinedApp()
{
    // The reverse of the start: requests end while the fixture still exists, and Main goes before
    // the fixture it runs on. The doubles are uninstalled before the members that own them are
    // destroyed.
    if (m_f)
        endWaitingRequests(*m_f);
    m_main.reset();
    m_f.reset();
    clearPageFactories();
    GlobalConstant::myShareObject.reset();
    m_pickerInstalled.uninstall();
    m_voiceInstalled.uninstall();
    m_keyboardInstalled.uninstall();
}
