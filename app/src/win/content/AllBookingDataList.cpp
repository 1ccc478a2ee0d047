/*
 * Loads the doctor's schedule into the common booking list: the base class runs the load and the
 * layout, request fetches the slots, and rowOf turns each one into a row.
 */
#include "AllBookingDataList.h"

#include "static/GlobalConstant.h"
#include "static/net/BookingEndpoints.h"

// The empty braces leave a swipe to the left without an action.
AllBookingDataList::AllBookingDataList(double maskHeight, Swipe showUntreated, Node* parent)
    : BookingDataList(maskHeight, std::move(showUntreated), {}, parent)
{
    GlobalConstant::myAllBookingDataList = this;
    // Started here because the base constructor could not yet reach this class's request().
    getAllBookingDataListFromNet();
}

void AllBookingDataList::getAllBookingDataListFromNet()
{
    loadFromNet();
}

void AllBookingDataList::request(Lifetime context, Overlay overlay, std::function<void(const Rows&)> ok,
                                 GetNetData::Fail fail)
{
    BookingEndpoints::scheduleList(
        context, [ok = std::move(ok)](const ScheduleListReply& reply) { ok(rowsOf(reply.rows, &rowOf)); },
        std::move(fail), overlay);
}

BookingDataList::Row AllBookingDataList::rowOf(const SlotRow& entry)
{
    Row row;
    row.date = entry.date;
    row.bookingId = entry.bookingId;
    row.schedule = entry.schedule;
    row.price = entry.price;
    row.name = entry.patientName;
    // Without a state the row keeps the booked look.
    row.state = entry.state.value_or(row.state);
    row.slotId = entry.slotId;
    row.marker = true;
    return row;
}
