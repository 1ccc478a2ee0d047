#pragma once

#include <QDate>
#include <QString>

// The texts of a schedule slot's form: what its pickers open on, how their
// results are written, and the one check made before sending. Typed texts are
// sent as typed; the server alone judges them.
class SlotTexts {
public:
    SlotTexts() = delete;

    static constexpr int FIRST_YEAR = 1900;
    static constexpr int LAST_YEAR = 2999;

    struct Time {
        int hour = 0;
        int minute = 0;
        friend bool operator==(const Time&, const Time&) = default;
    };

    // Returns the day a date text names: three parts split at "-" read as
    // year, month from 1 and day. Any other text, and one that names no real
    // day from FIRST_YEAR to LAST_YEAR, gives `today`.
    [[nodiscard]] static QDate dayOf(const QString& text, QDate today);
    // Returns the hour and minute of a time text split at ":"; a part that is
    // missing or not a whole number gives 0. Both are held to a clock's range.
    [[nodiscard]] static Time timeOf(const QString& text);

    // Writes a day as yyyy-mm-dd with two-digit month and day.
    [[nodiscard]] static QString dateText(QDate day);
    // Writes a time as hh:mm, each padded to two digits.
    [[nodiscard]] static QString timeText(int hour, int minute);

    // The form's four required texts, in the order they are checked.
    struct Required {
        QString date, begintime, duration, price;
    };
    // Returns the toast naming the first empty required text; empty when all are filled.
    [[nodiscard]] static QString firstMissing(const Required& texts);
};
