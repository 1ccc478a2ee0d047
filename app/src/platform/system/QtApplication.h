#pragma once

#include "Application.h"

class ScreenSaverInhibitor;

// The application object on Qt: system description from QSysInfo, the primary
// screen, exit through the event loop, the back key from key presses on the
// app's windows (Back on Android, Escape on the desktop), activation from the
// application state, and keep-awake through the system's own facility.
class QtApplication : public Application {
    Q_OBJECT
public:
    explicit QtApplication(QObject* parent = nullptr);
    ~QtApplication() override;

    QString osDescription() const override;
    QSize screenResolution() const override;
    void exit() override;
    void keepScreenAwake(bool on) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static bool isBackKey(int key);
    bool filterBackKey(QEvent* event);

    // The release of a back key whose press a handler suppressed is consumed too.
    bool m_pressSuppressed = false;
#ifdef TSR_HAVE_DBUS
    ScreenSaverInhibitor* m_screenSaver = nullptr;
#endif
};
