/*
 * Inserts one unread message from a patient together with its live event and returns the new row's
 * id.
 */
#include "PatientWrites.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "live/LiveEventLog.h"

using namespace Qt::Literals::StringLiterals;

qint64 PatientWrites::message(const Database& db, const Clock& clock, qint64 doctor, qint64 patient, Type type,
                              const QString& body, const QVariant& mediaId)
{
    qint64 id = 0;
    // Both writes commit together, so no event announces a message that was not stored.
    db.transaction([&] {
        id = db.insert(u"INSERT INTO messages(doctor_id, patient_id, from_doctor, type, body, media_id, sent_at, "
                       u"is_read) VALUES (?, ?, 0, ?, ?, ?, ?, 0)"_s,
                       {doctor, patient, int(type), body, mediaId, clock.nowText()});
        LiveEventLog::message(db, clock, doctor, patient);
    });
    return id;
}
