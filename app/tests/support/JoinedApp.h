#pragma once

#include "AppFixture.h"
#include "FakeMediaPicker.h"
#include "FakeSoftKeyboard.h"
#include "FakeVoiceDevices.h"
#include "TimedStreamPlayer.h"
#include "TimedWavPlayer.h"
#include "WavFileMicrophone.h"

#include "media/MediaPicker.h"
#include "media/VoiceDevices.h"
#include "text/SoftKeyboard.h"

#include <QTemporaryDir>

#include <memory>

class DataServerProcess;
class Main;
class QScreen;
class RecordingWebView;

// The app started as main() starts it, on the fixture's window against a
// running reference server: its own data directory, the device doubles, the
// opening and the sign-in phase.
class JoinedApp {
public:
    // SignedIn: the demo doctor's account remembered, and signed in by itself.
    // Opening: the account remembered, right after the opening's delay (the sign-in to come).
    // AtLogin: no account, the login screen shown.
    enum class Start { SignedIn, Opening, AtLogin };

    // Fails the running test (and returns early) when a step does not arrive.
    // `display` puts the window on that screen (the primary one by default).
    JoinedApp(DataServerProcess& server, Start start, QSize screen = QSize(720, 1280), QScreen* display = nullptr);
    ~JoinedApp();

    AppFixture& fixture() { return *m_f; }
    FakeVoiceDevices& voice() { return *m_voice; }
    FakeMediaPicker& picker() { return *m_picker; }
    FakeSoftKeyboard& keyboard() { return *m_keyboard; }
    // The hidden statistics page the footer reports to.
    RecordingWebView& statView() { return *m_stat; }
    // The app's data directory (the local store), for files a test puts there.
    [[nodiscard]] QString dataDir() const { return m_dataDir->path(); }
    // Whether the app reached the point `start` names.
    [[nodiscard]] bool isStarted() const { return m_started; }

private:
    void start(DataServerProcess& server, Start start, QSize screen, QScreen* display);

    std::unique_ptr<QTemporaryDir> m_dataDir;
    std::unique_ptr<FakeVoiceDevices> m_voice;
    std::unique_ptr<FakeMediaPicker> m_picker;
    std::unique_ptr<FakeSoftKeyboard> m_keyboard;
    ServiceSlot<VoiceDevices>::Installed m_voiceInstalled;
    ServiceSlot<MediaPicker>::Installed m_pickerInstalled;
    ServiceSlot<SoftKeyboard>::Installed m_keyboardInstalled;
    std::unique_ptr<AppFixture> m_f;
    std::unique_ptr<Main> m_main;
    RecordingWebView* m_stat = nullptr;
    bool m_started = false;
};
