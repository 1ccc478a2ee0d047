/*
 * Limits texts by the kind of place that shows them. shown() cuts first, then replaces line breaks
 * one for one, so the result stays within the limit.
 */
#include "ServerText.h"

namespace ServerText {

int maxChars(Kind kind)
{
    switch (kind) {
    case Kind::Local:
        return 0;
    case Kind::Notice:
        return 2000;
    case Kind::Toast:
        return 200;
    case Kind::Field:
        return 40;
    }
    return 0;
}

int maxLines(Kind kind)
{
    switch (kind) {
    case Kind::Local:
    case Kind::Notice: // the dialog sets the lines its box has room for
        return 0;
    case Kind::Toast:
        return 5;
    case Kind::Field:
        return 1;
    }
    return 0;
}

QString bounded(const QString& text, int limit)
{
    if (limit <= 0 || text.size() <= limit)
        return text;
    // With a limit of 5, "abcdefg" keeps 4 characters and the ellipsis makes 5.
    qsizetype keep = limit - 1; // room for the ellipsis
    // If the cut would split a surrogate pair, its first half goes too, leaving the result one
    // short of the limit.
    if (keep > 0 && text.at(keep - 1).isHighSurrogate())
        --keep;
    return text.left(keep) + QChar(0x2026);
}

QString shown(const QString& text, Kind kind)
{
    QString out = bounded(text, maxChars(kind));
    if (maxLines(kind) == 1) {
        for (QChar& c : out)
            if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator ||
                c == QChar::ParagraphSeparator)
                c = QLatin1Char(' ');
    }
    return out;
}

} // namespace ServerText
