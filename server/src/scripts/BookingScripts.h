#pragma once

#include <QJsonObject>

class ScriptCall;

// The doctor's bookings: doctor_booking_search.php, booking_detail.php,
// booking_description.php, doctor_booking_backup.php, save_booking_backup.php.
class BookingScripts {
public:
    static QJsonObject search(ScriptCall& call);
    static QJsonObject detail(ScriptCall& call);
    static QJsonObject description(ScriptCall& call);
    static QJsonObject memo(ScriptCall& call);
    static QJsonObject saveMemo(ScriptCall& call);

    enum Status { Pending = 1, Executed = 2 };

private:
    // The booking `oid` of the call, refused unless it is one of the session doctor's.
    static qint64 ownBooking(const ScriptCall& call);
};
