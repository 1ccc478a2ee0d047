#pragma once

#include <QJsonObject>

class Clock;
class Database;

// The counts doctor_notification.php reports, also what the live channel's "counts"
// event carries: one place, so the two can never disagree.
class NotificationCounts {
public:
    static QJsonObject of(const Database& db, const Clock& clock, qint64 doctor);
};
