/*
 * Reads a doctor's bookings and saves the memo on them. The methods for a single booking get its
 * id through ownBooking(), which refuses a foreign one; their later queries filter by that id
 * alone, so a new method must go the same way. search() instead puts the doctor into its own WHERE
 * clause. saveMemo() is the one method here that writes.
 */
#include "BookingScripts.h"
#include "JsonRows.h"
#include "Paging.h"
#include "ScriptCall.h"
#include "core/Database.h"
#include "core/Refusal.h"
#include "core/ServerContext.h"
#include "live/LiveEventLog.h"

using namespace Qt::Literals::StringLiterals;

qint64 BookingScripts::ownBooking(const ScriptCall& call)
{
    const qint64 oid = call.integer(u"oid"_s);
    // The same answer for a missing and a foreign booking: ids of others are not confirmed.
    if (!call.db().exists(u"SELECT 1 FROM bookings WHERE id = ? AND doctor_id = ?"_s, {oid, call.doctorId()}))
        throw Refusal(u"没有找到该预约"_s);
    return oid;
}

QJsonObject BookingScripts::search(ScriptCall& call)
{
    // status 1 asks for the untreated bookings, 2 for the executed ones, 0 for all.
    const qint64 status = call.integer(u"status"_s);
    if (status < 0 || status > 2)
        throw Refusal(u"预约状态只能是全部、未处理或已执行"_s);
    const Paging paging = Paging::from(call);
    // The status is bound twice: 0 makes the first half of the OR true for each row, while 1 or 2
    // leaves the comparison to decide. The id breaks ties in start_at, so equal times keep one
    // order across pages.
    QSqlQuery rows = call.db().run(uR"(
        SELECT b.id AS oid, b.start_at AS datetime, b.end_at AS endtime, b.price AS price,
               p.name AS username, CAST(p.id AS TEXT) AS uid, b.status AS statuscode
        FROM bookings b JOIN patients p ON p.id = b.patient_id
        WHERE b.doctor_id = ? AND (? = 0 OR b.status = ?)
        ORDER BY b.start_at, b.id
        LIMIT ? OFFSET ?)"_s,
                                   {call.doctorId(), status, status, paging.limit(), paging.offset()});
    return {{u"resultlist"_s, JsonRows::all(rows, call.context().urls)}};
}

QJsonObject BookingScripts::detail(ScriptCall& call)
{
    // This is an SQL expression that is joined into the statement as text, so its arguments must
    // stay fixed column names and never come from the request.
    const QString duration = call.db().dialect().minutesBetween(u"b.start_at"_s, u"b.end_at"_s);
    // The first 16 characters of a yyyy-MM-dd hh:mm:ss text end at the minutes. ownBooking() runs
    // while the bind list is built, so a foreign id is refused before the query starts.
    QSqlQuery row = call.db().run(uR"(
        SELECT CAST(b.doctor_id AS TEXT) AS did, CAST(b.patient_id AS TEXT) AS uid, b.status AS statuscode,
               substr(b.start_at, 1, 16) AS datetime, substr(b.end_at, 1, 16) AS endtime,
               )"_s + duration + uR"( AS duration,
               b.price AS price, b.remark AS remark, p.name AS username
        FROM bookings b JOIN patients p ON p.id = b.patient_id
        WHERE b.id = ?)"_s,
                                  {ownBooking(call)});
    row.next();
    return JsonRows::object(row, call.context().urls);
}

QJsonObject BookingScripts::description(ScriptCall& call)
{
    const qint64 oid = ownBooking(call);
    const QString content = call.db().scalar(u"SELECT symptom FROM bookings WHERE id = ?"_s, {oid}).toString();
    QSqlQuery pictures = call.db().run(uR"(
        SELECT m.url_path AS url, m.id AS pid
        FROM booking_pictures bp JOIN media m ON m.id = bp.media_id
        WHERE bp.booking_id = ? ORDER BY bp.position, bp.id)"_s,
                                       {oid});
    return {
        {u"content"_s, content},
        {u"picturelist"_s, JsonRows::all(pictures, call.context().urls, {.urls = {u"url"_s}})},
    };
}

QJsonObject BookingScripts::memo(ScriptCall& call)
{
    return {
        {u"content"_s, call.db().scalar(u"SELECT memo FROM bookings WHERE id = ?"_s, {ownBooking(call)}).toString()}};
}

QJsonObject BookingScripts::saveMemo(ScriptCall& call)
{
    // Checked before the transaction opens, so a refused call writes nothing. The memo and its
    // live event are then written in one transaction, so neither is kept without the other.
    const qint64 booking = ownBooking(call);
    call.db().transaction([&] {
        call.db().run(u"UPDATE bookings SET memo = ? WHERE id = ?"_s, {call.text(u"content"_s), booking});
        LiveEventLog::booking(call.db(), call.context().clock, call.doctorId());
    });
    return {};
}
