#pragma once

class NativeTextField;
class QString;
class TextEntry;

// The longest text a server field takes, kept in the entry that feeds it:
// typing or pasting past it leaves out what does not fit and says so in a toast.
namespace EntryLimit {
// Holds `entry` to `maxChars` characters with the notice; a longer text in it is shortened at once.
void cap(TextEntry* entry, int maxChars);
void cap(NativeTextField* field, int maxChars);
// Returns the notice shown when `maxChars` is reached.
[[nodiscard]] QString notice(int maxChars);
} // namespace EntryLimit
