#pragma once

#include "time/Lifetime.h"

#include <functional>

// Work that would only lengthen the window's first frames waits for them, so the
// window shows as soon as a bare Qt Quick window does (on a phone the launch
// screen stands until then). With no stage or window, each call runs at once.
class AfterFrame {
public:
    // Runs `fn` once the stage's window has shown its first frame, while `context`
    // lives: on the spot when it has.
    static void first(Lifetime context, std::function<void()> fn);
    // Runs `fn` once the stage's window has shown one more frame (one is asked
    // for), while `context` lives.
    static void next(Lifetime context, std::function<void()> fn);
};
