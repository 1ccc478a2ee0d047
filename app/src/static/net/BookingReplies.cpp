#include "BookingReplies.h"

#include "ReplyFields.h"
#include "ReplyMember.h"

#include <QJsonArray>

using M = ReplyMember;

namespace {

// The rows of `resultlist`, absent when it is no list; entries that are no object are left out.
template <class Row> std::optional<QList<Row>> rowsOf(const QJsonObject& reply)
{
    const std::optional<QJsonArray> entries = M::listOf(reply, QStringLiteral("resultlist"));
    if (!entries)
        return std::nullopt;
    QList<Row> rows;
    for (const QJsonValue& entry : *entries)
        if (entry.isObject())
            rows.append(Row::parse(entry.toObject()));
    return rows;
}

} // namespace

BookingRow BookingRow::parse(const QJsonObject& entry)
{
    BookingRow r;
    r.start = M::textOf(entry, QStringLiteral("datetime")).value_or(QString());
    r.end = M::textOf(entry, QStringLiteral("endtime")).value_or(QString());
    r.bookingId = M::idOf(entry, QStringLiteral("oid")).value_or(QString()).toLongLong();
    ReplyFields::setShown(r, entry, {{&BookingRow::price, "price"}, {&BookingRow::patientName, "username"}});
    return r;
}

UntreatedBookingsReply UntreatedBookingsReply::parse(const QJsonObject& reply)
{
    return {rowsOf<BookingRow>(reply)};
}

SlotRow SlotRow::parse(const QJsonObject& entry)
{
    SlotRow r;
    r.date = M::textOf(entry, QStringLiteral("date")).value_or(QString());
    r.bookingId = M::idOf(entry, QStringLiteral("bid")).value_or(QString()).toLongLong();
    ReplyFields::setShown(
        r, entry, {{&SlotRow::schedule, "schedule"}, {&SlotRow::price, "price"}, {&SlotRow::patientName, "name"}});
    bool isState = false;
    const int state = M::shownOrEmpty(entry, QStringLiteral("status")).toInt(&isState);
    if (isState)
        r.state = state;
    r.slotId = M::idOf(entry, QStringLiteral("sid")).value_or(QString());
    return r;
}

ScheduleListReply ScheduleListReply::parse(const QJsonObject& reply)
{
    return {rowsOf<SlotRow>(reply)};
}

BookingDetailReply BookingDetailReply::parse(const QJsonObject& reply)
{
    BookingDetailReply r;
    r.patientId = M::idOf(reply, QStringLiteral("uid")).value_or(QString());
    r.doctorId = M::idOf(reply, QStringLiteral("did")).value_or(QString());
    r.state = M::shownOrEmpty(reply, QStringLiteral("statuscode")).toInt();
    r.dateTime = M::textOf(reply, QStringLiteral("datetime")).value_or(QString());
    r.duration = M::shownOf(reply, QStringLiteral("duration"));
    r.price = M::shownOf(reply, QStringLiteral("price"));
    ReplyFields::setShown(r, reply,
                          {{&BookingDetailReply::remark, "remark"}, {&BookingDetailReply::patientName, "username"}});
    return r;
}

SymptomPicture SymptomPicture::parse(const QJsonObject& entry)
{
    return {M::textOf(entry, QStringLiteral("url")).value_or(QString()),
            M::idOf(entry, QStringLiteral("pid")).value_or(QString())};
}

BookingDescriptionReply BookingDescriptionReply::parse(const QJsonObject& reply)
{
    BookingDescriptionReply r;
    r.content = M::textOf(reply, QStringLiteral("content")).value_or(QString());
    for (const QJsonValue& entry : M::listOf(reply, QStringLiteral("picturelist")).value_or(QJsonArray()))
        r.pictures.append(SymptomPicture::parse(entry.toObject()));
    return r;
}

BookingBackupReply BookingBackupReply::parse(const QJsonObject& reply)
{
    return {M::textOf(reply, QStringLiteral("content")).value_or(QString())};
}

ScheduleDetailReply ScheduleDetailReply::parse(const QJsonObject& reply)
{
    using S = ScheduleDetailReply;
    S r;
    ReplyFields::setShown(r, reply,
                          {{&S::date, "date"},
                           {&S::begintime, "begintime"},
                           {&S::duration, "duration"},
                           {&S::price, "price"},
                           {&S::remark, "remark"}});
    return r;
}
