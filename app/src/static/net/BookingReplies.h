#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// Replies of the booking and schedule-slot scripts (BookingEndpoints). Shown
// values are texts or numbers as they came; a member of no usable type keeps
// the default.

// One untreated booking of doctor_booking_search.php.
struct BookingRow {
    QString start, end;   // "yyyy-mm-dd hh:mm:ss", text only
    qint64 bookingId = 0; // `oid`; 0 without one
    QString price;
    QString patientName;

    static BookingRow parse(const QJsonObject& entry);
};

// doctor_booking_search.php: the untreated bookings.
struct UntreatedBookingsReply {
    // Absent when the reply has no list; entries that are no object are left out.
    std::optional<QList<BookingRow>> rows;

    static UntreatedBookingsReply parse(const QJsonObject& reply);
};

// One slot of doctor_schedule_list.php, with its booking if any.
struct SlotRow {
    QString date;         // "yyyy-mm-dd", text only
    qint64 bookingId = 0; // `bid`; 0 for a slot nobody booked
    QString schedule, price, patientName;
    std::optional<int> state; // `status` as a number or its text
    QString slotId;           // `sid`; empty without one

    static SlotRow parse(const QJsonObject& entry);
};

// doctor_schedule_list.php: every slot.
struct ScheduleListReply {
    // Absent when the reply has no list; entries that are no object are left out.
    std::optional<QList<SlotRow>> rows;

    static ScheduleListReply parse(const QJsonObject& reply);
};

// booking_detail.php: one booking as its editor shows it.
struct BookingDetailReply {
    QString patientId, doctorId; // empty without one
    int state = 0;               // `statuscode` as a number or its text; 0 otherwise
    QString dateTime;            // "yyyy-mm-dd hh:mm:ss", text only
    std::optional<QString> duration, price;
    QString remark, patientName;

    static BookingDetailReply parse(const QJsonObject& reply);
};

// One picture of booking_description.php.
struct SymptomPicture {
    QString url; // text only
    QString pid;

    static SymptomPicture parse(const QJsonObject& entry);
};

// booking_description.php: the patient's symptoms and pictures.
struct BookingDescriptionReply {
    QString content; // text only
    // One per entry of `picturelist`; an entry that is no object gives an empty picture.
    QList<SymptomPicture> pictures;

    static BookingDescriptionReply parse(const QJsonObject& reply);
};

// doctor_booking_backup.php: the saved pre-diagnosis memo.
struct BookingBackupReply {
    QString content; // text only

    static BookingBackupReply parse(const QJsonObject& reply);
};

// doctor_schedule_detail.php: one slot as the schedule editor fills it in.
struct ScheduleDetailReply {
    QString date, begintime, duration, price, remark;

    static ScheduleDetailReply parse(const QJsonObject& reply);
};
