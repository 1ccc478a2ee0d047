#pragma once

#include <QDateTime>
#include <QString>

class Clock;

// Demo data is placed relative to the server's "now", so a seeded database always
// has bookings today, messages of the last days and so on.
class DemoTime {
public:
    explicit DemoTime(const Clock& clock);

    // Day `dayOffset` from today at "hh:mm".
    QString on(int dayOffset, const QString& time) const;
    QString date(int dayOffset) const;
    QString minutesAgo(qint64 minutes) const;
    // `minutes` ago, but not before today's midnight: what is "made today" stays today,
    // also when the demo is seeded just after midnight.
    QString earlierToday(qint64 minutes) const;
    QString now() const;

private:
    QDateTime m_now;
};
