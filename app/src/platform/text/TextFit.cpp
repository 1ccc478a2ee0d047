/*
 * Shortens a text by a single cut that ends at the cursor.
 */
#include "TextFit.h"

#include <algorithm>

QString TextFit::cut(const QString& text, int maxLength, int* cursor)
{
    QString out = text;
    const qsizetype excess = maxLength > 0 ? out.size() - maxLength : 0;
    if (excess > 0) {
        // With maxLength 5, "abcdefg" and the cursor at 1, excess is 2 and the clamp moves the end
        // to 2: "ab" goes and the cursor becomes 0.
        const qsizetype end = std::clamp<qsizetype>(*cursor, excess, out.size());
        out.remove(end - excess, excess);
        *cursor = int(end - excess);
    }
    return out;
}
