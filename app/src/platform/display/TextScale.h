#pragma once

#include <QString>

// How much larger than designed the user wants text: the system's font size
// setting, 1 (as designed) to 2. Labels and entries multiply their font size by
// it; rows that hold text grow with it (see Label::scaleGrowth). Settle it once
// at start, before the first text is built: texts already laid out keep theirs.
namespace TextScale {
inline constexpr double Min = 1;
inline constexpr double Max = 2;
// The system's setting, or the environment's TESSARA_TEXT_SCALE when set.
[[nodiscard]] double fromSystem();
// A setting in the range: what is out of it is clamped, what is not a number is 1.
[[nodiscard]] double clamped(double factor);
// Parses a command line's or the environment's value; 1 when it is not a number.
[[nodiscard]] double parse(const QString& text);
[[nodiscard]] double factor();
void setFactor(double factor);
// How much taller one line of UI text of designed size `px` is at the current
// factor than as designed (0 at 1): for rows sized before their labels exist.
[[nodiscard]] double lineGrowth(double px);
} // namespace TextScale
