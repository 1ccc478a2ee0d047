/*
 * Hands each on or off request to the Android main thread, where the activity's window has to be
 * changed, and does not wait for the outcome.
 */
#include "ScreenKeeper.h"

#include <QCoreApplication>
#include <QJniObject>
#include <QtCore/qcoreapplication_platform.h>

namespace {

// Sets or clears the activity window's keep-screen-on flag on the Android main thread.
class AndroidScreenKeeper : public ScreenKeeper {
public:
    void keepScreenOn(bool on) override
    {
        constexpr jint kFlagKeepScreenOn = 128; // WindowManager.LayoutParams.FLAG_KEEP_SCREEN_ON
        // The request is captured by value because the lambda may run after keepScreenOn() has
        // returned.
        QNativeInterface::QAndroidApplication::runOnAndroidMainThread([on] {
            QJniObject activity = QNativeInterface::QAndroidApplication::context();
            QJniObject window = activity.callObjectMethod("getWindow", "()Landroid/view/Window;");
            // Without a window there is nothing to flag, and the request is dropped.
            if (!window.isValid())
                return;
            // Both methods change just the given bit and leave the window's other flags alone.
            window.callMethod<void>(on ? "addFlags" : "clearFlags", "(I)V", kFlagKeepScreenOn);
        });
    }
};

} // namespace

std::unique_ptr<ScreenKeeper> ScreenKeeper::create()
{
    return std::make_unique<AndroidScreenKeeper>();
}
