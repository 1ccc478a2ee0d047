#pragma once

#include <memory>

// Keeps the screen from dimming while the app is in front, the way the
// system offers it. One implementation per system (ScreenKeeper_<system>).
class ScreenKeeper {
public:
    virtual ~ScreenKeeper() = default;
    // Makes the screen stay on, or lets the system dim it again.
    virtual void keepScreenOn(bool on) = 0;

    // Returns the keeper of the system the app was built for.
    [[nodiscard]] static std::unique_ptr<ScreenKeeper> create();
};
