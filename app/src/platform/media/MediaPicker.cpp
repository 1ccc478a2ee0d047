/*
 * Holds the one installed picker as a plain, unowned pointer.
 */
#include "MediaPicker.h"

namespace {
MediaPicker* g_picker = nullptr;
}

MediaPicker* MediaPicker::instance()
{
    return g_picker;
}

void MediaPicker::setInstance(MediaPicker* picker)
{
    g_picker = picker;
}
