#pragma once

class Label;
class TextEntry;

// A hint label laid over an entry, as the sound title and the slot fields use.
namespace EntryHint {
// Shows `hint` while `entry` holds no text, now and whenever the text changes.
void showWhileEmpty(TextEntry* entry, Label* hint);
} // namespace EntryHint
