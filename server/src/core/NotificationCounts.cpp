/*
 * Answers with one doctor's badge counts as a JSON object, each from its own COUNT query. Both
 * booking counts take the day from the clock passed in, not from the database's own time.
 */
#include "NotificationCounts.h"
#include "Clock.h"
#include "Database.h"

using namespace Qt::Literals::StringLiterals;

QJsonObject NotificationCounts::of(const Database& db, const Clock& clock, qint64 doctor)
{
    const auto count = [&db](const QString& sql, const QVariantList& binds) {
        return db.scalar(sql, binds).toLongLong();
    };
    // Compared below with the first ten characters of stored times, so it must have the same date
    // form as those columns; newbooking goes by created_at, queuedbooking by start_at.
    const QString today = clock.todayText();
    return {
        // Consultations with unread patient messages, as the red dots of doctor_message.php.
        {u"newmessage"_s, count(u"SELECT COUNT(DISTINCT patient_id) FROM messages "
                                u"WHERE doctor_id = ? AND from_doctor = 0 AND is_read = 0"_s,
                                {doctor})},
        {u"newbooking"_s,
         count(u"SELECT COUNT(*) FROM bookings WHERE doctor_id = ? AND substr(created_at, 1, 10) = ?"_s,
               {doctor, today})},
        {u"queuedbooking"_s, count(u"SELECT COUNT(*) FROM bookings WHERE doctor_id = ? AND status = 1 "
                                   u"AND substr(start_at, 1, 10) = ? AND end_at > ?"_s,
                                   {doctor, today, clock.nowText()})},
        {u"newwarning"_s, count(u"SELECT COUNT(*) FROM warnings WHERE doctor_id = ? AND seen = 0"_s, {doctor})},
    };
}
