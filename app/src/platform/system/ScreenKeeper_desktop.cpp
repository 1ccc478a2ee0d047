/*
 * Chooses the D-Bus inhibitor as the desktop's keeper, created without a parent so that the
 * unique_ptr alone owns it.
 */
#include "ScreenKeeper.h"

#include "ScreenSaverInhibitor.h"

std::unique_ptr<ScreenKeeper> ScreenKeeper::create()
{
    return std::make_unique<ScreenSaverInhibitor>();
}
