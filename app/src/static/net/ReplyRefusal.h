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
};
