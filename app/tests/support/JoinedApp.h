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

// The app started as main() starts it, on the fixture's window against a
// running reference server: its own data directory, the device doubles, the
// opening and the sign-in phase. With a remembered account it signs in by
// itself; without one it stops at the login screen.
class JoinedApp {
public:
    enum class Account { Remembered, None };

    // Fails the running test (and returns early) when a step does not arrive.
    JoinedApp(DataServerProcess& server, Account account, QSize screen = QSize(720, 1280));
    ~JoinedApp();

    AppFixture& fixture() { return *m_f; }
    // Whether the app reached the screen the account leads to.
    [[nodiscard]] bool isStarted() const { return m_started; }

private:
    void start(DataServerProcess& server, Account account, QSize screen);

    std::unique_ptr<QTemporaryDir> m_dataDir;
    std::unique_ptr<FakeVoiceDevices> m_voice;
    std::unique_ptr<FakeMediaPicker> m_picker;
    std::unique_ptr<FakeSoftKeyboard> m_keyboard;
    ServiceSlot<VoiceDevices>::Installed m_voiceInstalled;
    ServiceSlot<MediaPicker>::Installed m_pickerInstalled;
    ServiceSlot<SoftKeyboard>::Installed m_keyboardInstalled;
    std::unique_ptr<AppFixture> m_f;
    std::unique_ptr<Main> m_main;
    bool m_started = false;
};
