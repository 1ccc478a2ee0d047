#pragma once

#include "AcceptedReply.h"
#include "BookingReplies.h"
#include "TypedReply.h"
#include "static/GetNetData.h"

#include <QString>

// Booking and schedule-slot scripts, all with the loading overlay; `ok`
// receives the reply parsed (BookingReplies.h).
class BookingEndpoints {
public:
    using Fail = GetNetData::Fail;

    // A slot as the schedule editor holds it; every value is sent as typed.
    struct ScheduleFields {
        QString date;      // yyyy-mm-dd
        QString begintime; // hh:mm
        QString duration;  // minutes
        QString price;     // yuan
        QString remark;    // may be empty
    };

    BookingEndpoints() = delete;

    // doctor_booking_search.php: the untreated bookings, whole list.
    static void untreatedBookings(Lifetime context, ReplyOk<UntreatedBookingsReply> ok, Fail fail = {},
                                  Overlay overlay = Overlay::Show);
    // doctor_schedule_list.php: every slot, whole list.
    static void scheduleList(Lifetime context, ReplyOk<ScheduleListReply> ok, Fail fail = {},
                             Overlay overlay = Overlay::Show);
    // booking_detail.php
    static void bookingDetail(qint64 oid, Lifetime context, ReplyOk<BookingDetailReply> ok, Fail fail = {});
    // booking_description.php: the patient's symptoms and pictures.
    static void bookingDescription(qint64 oid, Lifetime context, ReplyOk<BookingDescriptionReply> ok, Fail fail = {});
    // doctor_booking_backup.php: the saved pre-diagnosis memo.
    static void bookingBackup(qint64 oid, Lifetime context, ReplyOk<BookingBackupReply> ok, Fail fail = {});
    // save_booking_backup.php
    static void saveBookingBackup(qint64 oid, const QString& content, Lifetime context, ReplyOk<AcceptedReply> ok,
                                  Fail fail = {});
    // add_booking_schedule.php
    static void addSchedule(const ScheduleFields& slot, Lifetime context, ReplyOk<AcceptedReply> ok, Fail fail = {});
    // doctor_schedule_detail.php
    static void scheduleDetail(qint64 sid, Lifetime context, ReplyOk<ScheduleDetailReply> ok, Fail fail = {});
    // modify_booking_schedule.php
    static void modifySchedule(qint64 sid, const ScheduleFields& slot, Lifetime context, ReplyOk<AcceptedReply> ok,
                               Fail fail = {});
    // delete_booking_schedule.php
    static void deleteSchedule(qint64 sid, Lifetime context, ReplyOk<AcceptedReply> ok, Fail fail = {});

private:
    static FormFields& addSlot(FormFields& fields, const ScheduleFields& slot);
    static void post(const QString& url, const FormFields& fields, Lifetime context, GetNetData::Ok ok, Fail fail,
                     Overlay overlay = Overlay::Show);
};
