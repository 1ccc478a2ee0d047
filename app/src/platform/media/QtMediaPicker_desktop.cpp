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

bool QtMediaPicker::hasGallery() const
{
    return m_sheet || canOpenFileDialog();
}

// The app's own sheet where it set one: Qt's drawn dialog speaks English and is laid out for a desktop.
void QtMediaPicker::openGallery()
{
    if (m_sheet)
        openSheet();
    else
        openFileDialog();
}
