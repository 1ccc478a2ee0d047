#include "QtMediaPicker.h"

// A desktop has no still-camera interface here; the chooser says so.
bool QtMediaPicker::hasCamera() const
{
    return false;
}

void QtMediaPicker::launchCamera()
{
    finish({Outcome::Failed, {}});
}
