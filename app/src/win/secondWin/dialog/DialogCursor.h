#pragma once

#include <QDateTime>
#include <QString>

// Where the next request for new messages starts, on the server's clock: one
// second after the newest message received. The phone's clock plays no part,
// so a phone ahead of or behind the server misses nothing and repeats
// nothing. Unknown until the first page of history (or a new message) sets it.
class DialogCursor {
public:
    static inline const QString FORMAT = QStringLiteral("yyyy-MM-dd hh:mm:ss");

    [[nodiscard]] bool isKnown() const { return m_known; }
    // The start of time (1970-01-01 00:00:00) until a message moves it.
    [[nodiscard]] QDateTime value() const { return m_value; }
    [[nodiscard]] QString text() const { return m_value.toString(FORMAT); }

    // Makes the cursor known: everything after the start of time, until follow() moves it.
    void begin();
    // Moves the cursor to one second after `datetime` ("yyyy-MM-dd hh:mm:ss"),
    // carrying into the minute, hour and date, and makes it known. A time that
    // cannot be read, or one that would move the cursor back, leaves it.
    void follow(const QString& datetime);

    // Reads "yyyy-MM-dd hh:mm:ss" as a calendar time; invalid when it is not one.
    [[nodiscard]] static QDateTime parse(const QString& datetime);

private:
    bool m_known = false;
    QDateTime m_value = QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC);
};
