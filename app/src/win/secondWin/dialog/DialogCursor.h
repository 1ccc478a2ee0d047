#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// Where the next request for new messages starts, on the server's clock: at the
// newest shown message's own second, so what else was stored in that second
// after it was fetched still comes (the window skips the ids it already shows).
// The phone's clock plays no part, so a phone ahead of or behind the server
// misses nothing and repeats nothing. Unknown until the first page of history
// (or a new message) sets it.
//
// A full page may have more behind it, in its last second too: the next page
// is asked with the same `after` until a page is not full. That holds whether
// or not the server stretches a full page to the rest of its last second.
class DialogCursor {
public:
    static inline const QString FORMAT = QStringLiteral("yyyy-MM-dd hh:mm:ss");

    [[nodiscard]] bool isKnown() const { return m_known; }
    // The newest message's second; the start of time (1970-01-01 00:00:00) until a message moves it.
    [[nodiscard]] QDateTime value() const { return m_newest; }
    [[nodiscard]] QString text() const { return m_newest.toString(FORMAT); }

    // Makes the cursor known: everything from the start of time, until follow() moves it.
    void begin();
    // Moves the cursor to `datetime` ("yyyy-MM-dd hh:mm:ss") and makes it known.
    // A time that cannot be read, or one that would move the cursor back, leaves it.
    void follow(const QString& datetime);

    // The `after` and `page` of the next request: the newest second and page 1,
    // or the same `after` and the next page while a run of full pages lasts.
    struct Ask {
        QDateTime after;
        int page = 1;
    };
    [[nodiscard]] Ask ask();
    // The reply to the last ask() held `entries` rows, messages with `ids` among
    // them. True when it was a full page of `amount`, so the next page is to be
    // asked at once. A page equal to the one before ends the run: that server
    // does not page.
    bool pageArrived(qsizetype entries, const QStringList& ids, int amount);
    // A failed request: the next one starts again from the newest second.
    void pageFailed();

    // Reads "yyyy-MM-dd hh:mm:ss" as a calendar time; invalid when it is not one.
    [[nodiscard]] static QDateTime parse(const QString& datetime);

private:
    bool m_known = false;
    QDateTime m_newest = QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC);
    QDateTime m_after = m_newest;
    int m_page = 1;
    QStringList m_lastIds;
};
