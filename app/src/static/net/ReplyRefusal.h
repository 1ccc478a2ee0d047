#pragma once

#include <QJsonObject>
#include <QString>

// What a refused reply tells the doctor.
class ReplyRefusal {
public:
    ReplyRefusal() = delete;

    // Returns the reply's `msg` as shown (text or number), or a general text
    // when it has none or only blanks.
    [[nodiscard]] static QString textOf(const QJsonObject& reply);
    // Whether a refusal answered with HTTP `status` is about what was sent, so
    // that sending the same again is refused again: it says why (a `msg` not
    // blank) and it is no server error (status below 500).
    [[nodiscard]] static bool isFinal(const QJsonObject& reply, int status);
};
