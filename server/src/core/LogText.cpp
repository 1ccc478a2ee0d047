/*
 * Turns text into UTF-8 and escapes bytes one at a time, so a newline comes out as \x0a.
 */
#include "LogText.h"

QByteArray LogText::escaped(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    out.reserve(utf8.size());
    for (const char c : utf8) {
        // Unsigned, because UTF-8 bytes from 0x80 up would be negative in a signed char and pass
        // as control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f || c == '\\')
            out += "\\x" + QByteArray::number(byte, 16).rightJustified(2, '0');
        else
            out += c;
    }
    return out;
}
