#pragma once

#include <QDate>
#include <QList>
#include <QString>

class Database;

// The statistics page's charts of what the doctor's patients and the doctor did: the
// consultations (patients' messages) and the bookings made per week over the last 12
// calendar weeks (from Monday, this week included), and the doctor's replies per day
// over the last 30 days, today included.
class ActivityCharts {
public:
    static constexpr int Weeks = 12;
    static constexpr int Days = 30;

    // Three cards, each a heading and its chart.
    static QString cards(const Database& db, qint64 doctor, const QDate& today);

    // Counts of `table` rows of the doctor whose `column` (a stored date-time text) falls
    // on each of `steps` spans of `daysPerStep` days starting at `first`; `condition`
    // narrows the rows further.
    struct Span {
        QDate first;
        int steps = 0;
        int daysPerStep = 1;
    };
    static QList<qint64> counts(const Database& db, qint64 doctor, const QString& table, const QString& column,
                                const QString& condition, const Span& span);

private:
    static QStringList labels(const Span& span, int every);
    static QString card(const QString& heading, const QString& chart);
};
