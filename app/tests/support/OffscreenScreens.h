#pragma once

#include <QList>

class QScreen;

// Screens with device-pixel ratios, as phones have them, for a run on the
// offscreen platform: a window put on such a screen is scaled by the ratio
// the way Qt scales it on a phone (logical pixels in, device pixels drawn).
// install() must run before the application object exists (a test's
// initMain()); on any other platform it changes nothing.
class OffscreenScreens {
public:
    OffscreenScreens() = delete;

    static void install(const QList<int>& ratios);
    // The screen with this ratio, or nullptr when the platform has none.
    static QScreen* withRatio(int ratio);
};
