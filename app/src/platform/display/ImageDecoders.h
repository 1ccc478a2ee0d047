#pragma once

// Image decoders are plugins that load with the first picture. Loading them on
// a worker thread while the first screen is built lets its bundled icons,
// which show at once, decode without waiting for that.
namespace ImageDecoders {
void loadInBackground();
} // namespace ImageDecoders
