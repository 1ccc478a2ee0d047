#include "QtMediaPicker.h"

// The phones' still capture (the system camera screen) is not wired yet: until
// it is, the camera reads as absent and the chooser says so, while the gallery
// is the system's own picker.
bool QtMediaPicker::hasCamera() const
{
    return false;
}

void QtMediaPicker::launchCamera()
{
    finish({Outcome::Failed, {}});
}

bool QtMediaPicker::hasGallery() const
{
    return canOpenFileDialog();
}

void QtMediaPicker::openGallery()
{
    openFileDialog();
}
