#pragma once

#include <QString>

// Keeps a typed or pasted text to a maximum length, for the scene's entries and the native fields alike.
namespace TextFit {
// Returns `text` without what goes past `maxLength` (0: no limit): the characters just before
// `*cursor`, which were typed or pasted last; moves `*cursor` back with them.
[[nodiscard]] QString cut(const QString& text, int maxLength, int* cursor);
} // namespace TextFit
