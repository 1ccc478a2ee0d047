#pragma once

#include <QByteArray>
#include <QString>

// What a client sent, made safe for one line of the log.
class LogText {
public:
    LogText() = delete;

    // Returns `text` as UTF-8 with control characters, DEL and the backslash written as
    // \xNN escapes, so a client can neither break a log line nor colour a terminal.
    [[nodiscard]] static QByteArray escaped(const QString& text);
};
