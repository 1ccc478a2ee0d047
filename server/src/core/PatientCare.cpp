/*
 * Turns a patient id sent as text into a number, but only if the database links that patient to
 * the doctor.
 */
#include "PatientCare.h"

#include "Database.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

std::optional<qint64> PatientCare::ofDoctor(const Database& db, qint64 doctor, const QString& uid)
{
    // At most 18 digits fit a qint64, so toLongLong() below cannot overflow; zero, signs and
    // leading zeros are refused here.
    static const QRegularExpression number(u"^[1-9][0-9]{0,17}$"_s);
    if (!number.match(uid).hasMatch())
        return std::nullopt;
    const qint64 patient = uid.toLongLong();
    // One link of the three is enough, but the patients row itself must exist too.
    const bool inCare =
        db.exists(u"SELECT 1 FROM patients WHERE id = ? AND ("
                  u" EXISTS(SELECT 1 FROM bookings WHERE doctor_id = ? AND patient_id = patients.id)"
                  u" OR EXISTS(SELECT 1 FROM messages WHERE doctor_id = ? AND patient_id = patients.id)"
                  u" OR EXISTS(SELECT 1 FROM followers WHERE doctor_id = ? AND patient_id = patients.id))"_s,
                  {patient, doctor, doctor, doctor});
    if (!inCare)
        return std::nullopt;
    return patient;
}
