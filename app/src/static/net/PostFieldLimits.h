#pragma once

// What the column's scripts take in each text of a post, in characters, and
// the least height of the body's box in design units.
namespace PostFieldLimits {
inline constexpr int TITLE = 100;
inline constexpr int CONTENT = 20000;
inline constexpr int LINK = 1000;
inline constexpr double CONTENT_MIN_HEIGHT = 220;
} // namespace PostFieldLimits
