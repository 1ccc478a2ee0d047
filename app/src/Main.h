#pragma once

#include "time/Timer.h"

#include <QObject>

#include <functional>

class ActionOpenning;
class BackKeyEvent;
struct OpeningReply;

// The entry object: prepares the screen and the scale, shows the opening
// screen, fetches the opening data 3 s later, offers an update when the
// server's version is newer, and starts the sign-in phase.
class Main : public QObject {
    Q_OBJECT
public:
    static constexpr int OPENING_DELAY_MS = 3000;

    Main();
    ~Main() override;

    // Starts a sign-in phase: backdrop, main frame (off screen), login screen
    // and a new top-most layer, from the bottom up.
    void initLogin();

    void handleKeys(BackKeyEvent* event);
    void handleActivate();

    // The version's weight: the sum of part × 10^(n − i), held in an unsigned
    // 32-bit integer that wraps, where a part that is no number resets the sum.
    // Asks whether to download the newer version; OK opens downloadVersion in
    // the system browser. `then` runs after either answer, before the toast
    // that says the browser would not open the address.
    static void offerDownload(const std::function<void()>& then = {});

    static quint32 versionValue(const QString& version);
    static bool isNewerVersion(const QString& candidate, const QString& current);
    // The system name for an operating-system description, or `current`
    // when it names neither iPhone nor Android.
    static QString detectSystem(const QString& description, const QString& current);

private:
    void sendOpeningRequest();
    void onOpeningReply(const OpeningReply& reply);
    void onOpeningFailed();
    void storeSystemValues(const OpeningReply& reply);
    void askForUpdate();

    Timer m_startTimer{this, OPENING_DELAY_MS, 1};
    ActionOpenning* m_opening = nullptr;
};
