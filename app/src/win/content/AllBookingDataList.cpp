#include "AllBookingDataList.h"

#include "static/GlobalConstant.h"
#include "static/net/BookingEndpoints.h"
#include "static/net/ReplyMember.h"

AllBookingDataList::AllBookingDataList(double maskHeight, Swipe showUntreated, Node* parent)
    : BookingDataList(maskHeight, std::move(showUntreated), {}, parent)
{
    GlobalConstant::myAllBookingDataList = this;
    getAllBookingDataListFromNet();
}

void AllBookingDataList::getAllBookingDataListFromNet()
{
    loadFromNet();
}

void AllBookingDataList::request(Lifetime context, GetNetData::Ok ok)
{
    BookingEndpoints::scheduleList(context, std::move(ok));
}

BookingDataList::Row AllBookingDataList::rowOf(const QJsonObject& entry) const
{
    Row row;
    row.date = ReplyMember::textOf(entry, QStringLiteral("date")).value_or(QString());
    row.bookingId = ReplyMember::idOf(entry, QStringLiteral("bid")).value_or(QString()).toLongLong();
    row.schedule = ReplyMember::shownOrEmpty(entry, QStringLiteral("schedule"));
    row.price = ReplyMember::shownOrEmpty(entry, QStringLiteral("price"));
    row.name = ReplyMember::shownOrEmpty(entry, QStringLiteral("name"));
    // A number or its text; without one the row keeps the booked look.
    bool isState = false;
    const int state = ReplyMember::shownOrEmpty(entry, QStringLiteral("status")).toInt(&isState);
    if (isState)
        row.state = state;
    row.slotId = ReplyMember::idOf(entry, QStringLiteral("sid")).value_or(QString());
    row.marker = true;
    return row;
}
