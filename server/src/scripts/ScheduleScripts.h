#pragma once

#include <QJsonObject>

class ScriptCall;
class SlotInput;

// The doctor's consultation slots: doctor_schedule_list.php,
// doctor_schedule_detail.php, add_booking_schedule.php,
// modify_booking_schedule.php, delete_booking_schedule.php.
class ScheduleScripts {
public:
    static QJsonObject list(ScriptCall& call);
    static QJsonObject detail(ScriptCall& call);
    static QJsonObject add(ScriptCall& call);
    static QJsonObject modify(ScriptCall& call);
    static QJsonObject remove(ScriptCall& call);

private:
    static qint64 ownSlot(const ScriptCall& call);
    // A slot someone has booked is the patient's appointment: it stays as it is.
    static void requireUnbooked(const ScriptCall& call, qint64 sid, const QString& action);
    static void checkPlacement(const ScriptCall& call, const SlotInput& input, qint64 exceptSid);
};
