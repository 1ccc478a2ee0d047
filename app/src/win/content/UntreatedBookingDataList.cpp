/*
 * Feeds the booking list with untreated bookings. The constructor registers the list, subscribes
 * to live events and starts the first load; request() then fetches the bookings and passes them
 * through rowOf() before handing them to `ok`.
 */
#include "UntreatedBookingDataList.h"

#include "static/GlobalConstant.h"
#include "static/net/BookingEndpoints.h"
#include "static/net/LiveEvents.h"

namespace {

// The 5 characters after the first blank: hh:mm of "yyyy-mm-dd hh:mm:ss".
QString clockOf(const QString& dateTime)
{
    const qsizetype blank = dateTime.indexOf(QLatin1Char(' '));
    // With the blank at index 10, mid(11, 5) takes characters 11 to 15, "09:30" of "09:30:00".
    // Text without a blank gives an empty string, so timeText() still shows its dash.
    return blank < 0 ? QString() : dateTime.mid(blank + 1, 5);
}

} // namespace

UntreatedBookingDataList::UntreatedBookingDataList(double maskHeight, Swipe showSchedule, Node* parent)
    : BookingDataList(maskHeight, {}, std::move(showSchedule), parent)
{
    GlobalConstant::myUntreatedBookingDataList = this;
    // Subscribed before the first load, so a change announced after that load starts is heard.
    loader()->reloadOn(&LiveEvents::hub(), &LiveEvents::bookingsChanged);
    loader()->reloadOn(&LiveEvents::hub(), &LiveEvents::resync);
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

void UntreatedBookingDataList::request(Lifetime context, Overlay overlay, std::function<void(const Rows&)> ok,
                                       GetNetData::Fail fail)
{
    BookingEndpoints::untreatedBookings(
        context, [ok = std::move(ok)](const UntreatedBookingsReply& reply) { ok(rowsOf(reply.rows, &rowOf)); },
        std::move(fail), overlay);
}

BookingDataList::Row UntreatedBookingDataList::rowOf(const BookingRow& entry)
{
    Row row;
    // The part before the first blank, or the whole text if there is none. A booking running past
    // midnight stays under its starting day.
    row.date = entry.start.section(QLatin1Char(' '), 0, 0);
    row.bookingId = entry.bookingId;
    row.schedule = timeText(entry.start, entry.end);
    row.price = entry.price;
    row.name = entry.patientName;
    return row;
}
