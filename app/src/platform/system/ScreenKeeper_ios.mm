#include "ScreenKeeper.h"

#import <UIKit/UIKit.h>

namespace {

// Switches the application's idle timer off while the screen is to stay on.
class IosScreenKeeper : public ScreenKeeper {
public:
    void keepScreenOn(bool on) override { [UIApplication sharedApplication].idleTimerDisabled = on ? YES : NO; }
};

} // namespace

std::unique_ptr<ScreenKeeper> ScreenKeeper::create()
{
    return std::make_unique<IosScreenKeeper>();
}
