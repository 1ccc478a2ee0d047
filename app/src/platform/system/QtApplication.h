#pragma once

#include "Application.h"

#include <memory>

class QWindow;
class ScreenKeeper;

// The application object on Qt: system description from QSysInfo, the primary
// screen, exit through the event loop, the back key from key presses on the
// app's windows (Back on Android, Escape on the desktop), activation from the
// application state, and keep-awake through the system's own facility.
// What differs between systems lives in QtApplication_<system>.
class QtApplication : public Application {
    Q_OBJECT
public:
    explicit QtApplication(QObject* parent = nullptr);
    ~QtApplication() override;

    // Shows the app's window: the whole screen on the phones, `desktopSize`
    // pixels on a desktop.
    static void showMainWindow(QWindow& window, QSize desktopSize);

    QString osDescription() const override;
    QSize screenResolution() const override;
    void exit() override;
    void keepScreenAwake(bool on) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The system's product name and kernel, e.g. "Debian GNU/Linux 12 (bookworm) linux".
    static QString productAndKernel();
    static bool isBackKey(int key);
    // Whether `state` puts the app in the background: on the phones when it is
    // suspended or hidden, never on a desktop.
    static bool isBackground(Qt::ApplicationState state);
    // Whether `object` is one of the application's windows, told by address alone.
    static bool isAppWindow(const QObject* object);
    bool filterBackKey(QEvent* event);

    std::unique_ptr<ScreenKeeper> m_screenKeeper;
    // The release of a back key whose press a handler suppressed is consumed too.
    bool m_pressSuppressed = false;
};
