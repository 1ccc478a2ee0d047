/*
 * Passes a reload request on to the registered booking list, and does nothing while none is
 * registered.
 */
#include "BookingList.h"

#include "static/GlobalConstant.h"

void BookingList::reset()
{
    if (BookingList* list = GlobalConstant::myAllBookingDataList)
        list->resetBookingList();
}
