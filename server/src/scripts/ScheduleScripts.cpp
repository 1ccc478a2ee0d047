/*
 * Lists, shows and changes the consultation slots of the session's doctor. Handlers that take a
 * slot id pass it through ownSlot first, and the later statements that use the id alone depend on
 * that check. Changing or deleting then requires that no booking refers to the slot. New and
 * changed slots also go through checkPlacement, which compares them with the doctor's other slots
 * on the same date before anything is written.
 */
#include "ScheduleScripts.h"
#include "JsonRows.h"
#include "Paging.h"
#include "ScriptCall.h"
#include "SlotInput.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/Refusal.h"
#include "core/ServerContext.h"

using namespace Qt::Literals::StringLiterals;

// Another doctor's slot gets the same refusal as one that does not exist, so the reply does not
// reveal which it was.
qint64 ScheduleScripts::ownSlot(const ScriptCall& call)
{
    const qint64 sid = call.integer(u"sid"_s);
    if (!call.db().exists(u"SELECT 1 FROM schedule_slots WHERE id = ? AND doctor_id = ?"_s, {sid, call.doctorId()}))
        throw Refusal(u"没有找到该坐诊时段"_s);
    return sid;
}

void ScheduleScripts::requireUnbooked(const ScriptCall& call, qint64 sid, const QString& action)
{
    if (call.db().exists(u"SELECT 1 FROM bookings WHERE slot_id = ?"_s, {sid}))
        throw Refusal(u"该时段已有患者预约，不能%1"_s.arg(action));
}

// exceptSid is the slot being changed, which must not collide with its own stored row; add()
// passes 0 because it has no row yet.
void ScheduleScripts::checkPlacement(const ScriptCall& call, const SlotInput& input, qint64 exceptSid)
{
    const QDateTime start(input.date, input.begin);
    // A slot that starts exactly now is still accepted.
    if (start < call.context().clock.now())
        throw Refusal(u"不能安排已经过去的坐诊时段"_s);
    QSqlQuery others =
        call.db().run(u"SELECT begin_time, duration FROM schedule_slots WHERE doctor_id = ? AND date = ? AND id <> ?"_s,
                      {call.doctorId(), input.dateText(), exceptSid});
    const int begin = input.beginMinute();
    const int end = begin + input.duration;
    while (others.next()) {
        const QTime otherBegin = QTime::fromString(others.value(0).toString(), u"hh:mm"_s);
        const int otherStart = otherBegin.hour() * 60 + otherBegin.minute();
        const int otherEnd = otherStart + others.value(1).toInt();
        // Times are minutes since midnight and the end is exclusive. Against a stored slot 09:00
        // for 30 minutes (540 to 570), a new one at 09:30 starts at 570 and is allowed, while one
        // at 09:15 (555) overlaps. The two conditions together also catch a slot that fully
        // encloses the other.
        if (begin < otherEnd && otherStart < end)
            throw Refusal(u"该时段与已有的坐诊时段 %1 重叠"_s.arg(others.value(0).toString()));
    }
}

QJsonObject ScheduleScripts::list(ScriptCall& call)
{
    const Paging paging = Paging::from(call);
    // The end time is computed in SQL, through the dialect because date arithmetic differs between
    // databases. From a result such as "2030-05-01 09:45", substr(…, 12, 5) takes "09:45", so a
    // slot at 09:00 for 45 minutes reads "09:00 - 09:45".
    const QString end = call.db().dialect().addMinutes(u"s.date || ' ' || s.begin_time"_s, u"s.duration"_s);
    // The LEFT JOINs keep free slots in the list; they show bid 0, status 0 and an empty name.
    QSqlQuery rows = call.db().run(uR"(
        SELECT COALESCE(b.id, 0) AS bid, s.id AS sid,
               s.begin_time || ' - ' || substr()"_s +
                                       end + uR"(, 12, 5) AS schedule,
               s.price AS price, COALESCE(p.name, '') AS name, COALESCE(b.status, 0) AS status,
               s.date AS date, s.begin_time AS begintime, s.duration AS duration, s.remark AS remark
        FROM schedule_slots s
        LEFT JOIN bookings b ON b.slot_id = s.id
        LEFT JOIN patients p ON p.id = b.patient_id
        WHERE s.doctor_id = ?
        ORDER BY s.date, s.begin_time, s.id
        LIMIT ? OFFSET ?)"_s,
                                   {call.doctorId(), paging.limit(), paging.offset()});
    return {{u"resultlist"_s, JsonRows::all(rows, call.context().urls)}};
}

QJsonObject ScheduleScripts::detail(ScriptCall& call)
{
    QSqlQuery row = call.db().run(uR"(
        SELECT s.date AS date, s.begin_time AS begintime, s.duration AS duration, s.price AS price,
               s.remark AS remark, COALESCE(b.id, 0) AS bid
        FROM schedule_slots s LEFT JOIN bookings b ON b.slot_id = s.id
        WHERE s.id = ?)"_s,
                                  {ownSlot(call)});
    // The result is not tested because ownSlot has already found this row, or thrown before the
    // query ran. The call itself is needed: a QSqlQuery starts before its first row.
    row.next();
    return JsonRows::object(row, call.context().urls);
}

QJsonObject ScheduleScripts::add(ScriptCall& call)
{
    const SlotInput input = SlotInput::from(call);
    checkPlacement(call, input, 0);
    const qint64 sid = call.db().insert(
        u"INSERT INTO schedule_slots(doctor_id, date, begin_time, duration, price, remark, created_at) "
        u"VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
        {call.doctorId(), input.dateText(), input.beginText(), input.duration, input.price, input.remark,
         call.context().clock.nowText()});
    return {{u"sid"_s, sid}};
}

QJsonObject ScheduleScripts::modify(ScriptCall& call)
{
    const qint64 sid = ownSlot(call);
    // Comes before the new values are read, so a booked slot is refused as booked even when those
    // values are also wrong.
    requireUnbooked(call, sid, u"修改"_s);
    const SlotInput input = SlotInput::from(call);
    checkPlacement(call, input, sid);
    call.db().run(u"UPDATE schedule_slots SET date = ?, begin_time = ?, duration = ?, price = ?, remark = ? "
                  u"WHERE id = ?"_s,
                  {input.dateText(), input.beginText(), input.duration, input.price, input.remark, sid});
    return {};
}

QJsonObject ScheduleScripts::remove(ScriptCall& call)
{
    const qint64 sid = ownSlot(call);
    requireUnbooked(call, sid, u"删除"_s);
    call.db().run(u"DELETE FROM schedule_slots WHERE id = ?"_s, {sid});
    return {};
}
