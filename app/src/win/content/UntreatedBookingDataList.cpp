#include "UntreatedBookingDataList.h"

#include "static/GlobalConstant.h"
#include "static/net/BookingEndpoints.h"
#include "static/net/ReplyMember.h"

namespace {

// The 5 characters after the first blank: hh:mm of "yyyy-mm-dd hh:mm:ss".
QString clockOf(const QString& dateTime)
{
    const qsizetype blank = dateTime.indexOf(QLatin1Char(' '));
    return blank < 0 ? QString() : dateTime.mid(blank + 1, 5);
}

} // namespace

UntreatedBookingDataList::UntreatedBookingDataList(double maskHeight, Swipe showSchedule, Node* parent)
    : BookingDataList(maskHeight, {}, std::move(showSchedule), parent)
{
    GlobalConstant::myUntreatedBookingDataList = this;
    getUntreatedBookingDataListFromNet();
}

void UntreatedBookingDataList::getUntreatedBookingDataListFromNet()
{
    if (holdsReply())
        layOut();
    else
        loadFromNet();
}

QString UntreatedBookingDataList::timeText(const QString& start, const QString& end)
{
    return clockOf(start) + QStringLiteral(" - ") + clockOf(end);
}

void UntreatedBookingDataList::request(Lifetime context, GetNetData::Ok ok)
{
    BookingEndpoints::untreatedBookings(context, std::move(ok));
}

BookingDataList::Row UntreatedBookingDataList::rowOf(const QJsonObject& entry) const
{
    const QString start = ReplyMember::textOf(entry, QStringLiteral("datetime")).value_or(QString());
    const QString end = ReplyMember::textOf(entry, QStringLiteral("endtime")).value_or(QString());
    Row row;
    row.date = start.section(QLatin1Char(' '), 0, 0);
    row.bookingId = ReplyMember::idOf(entry, QStringLiteral("oid")).value_or(QString()).toLongLong();
    row.schedule = timeText(start, end);
    row.price = ReplyMember::shownOrEmpty(entry, QStringLiteral("price"));
    row.name = ReplyMember::shownOrEmpty(entry, QStringLiteral("username"));
    return row;
}
