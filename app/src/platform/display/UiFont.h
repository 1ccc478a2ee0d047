#pragma once

#include <QString>

// The app's own UI font: the characters of its texts, cut from the system's CJK
// collection at build time and shipped in the resources, so that laying out the
// first words does not open the collection. A character it lacks (a text from
// the server) falls back to the system's fonts.
namespace UiFont {
// Registers the font on a worker thread, so that the font system starts up
// while the first screen is being built. Call once, after the application.
void prepareInBackground();
// The family display texts ask for; registers the font first if nobody did
// (waits for the worker if it is still at it). The system's CJK family when the
// shipped font could not be registered.
[[nodiscard]] QString family();
} // namespace UiFont
