#pragma once

#include <QString>

// Texts from the server are data of any size. Each kind of place that shows
// one has a bound, applied before the text is laid out, so a long text can
// neither stall the interface thread nor push a control out of reach.
namespace ServerText {

enum class Kind {
    Local,  // the app's own text: shown whole
    Notice, // a dialog's message, a notice
    Toast,  // the short message near the bottom of the screen
    Field,  // a number, a name, one line of a card
};

// Characters kept, ellipsis included; 0: no bound.
int maxChars(Kind kind);
// Lines laid out at most (the last one elided); 0: no bound.
int maxLines(Kind kind);

// `text` cut to `limit` characters with an ellipsis at the end, never inside
// a surrogate pair; unchanged when it fits or when `limit` is 0.
QString bounded(const QString& text, int limit);
// The text as a label of `kind` shows it: bounded, and on one line where the
// kind has one line (line breaks become spaces).
QString shown(const QString& text, Kind kind);

} // namespace ServerText
