#pragma once

#include "BookingDataList.h"

struct BookingRow;

// The untreated bookings, loaded when the booking tab is first shown and again
// whenever the live channel says the bookings changed (or asks for a resync).
class UntreatedBookingDataList : public BookingDataList {
    Q_OBJECT
public:
    // Registers itself in GlobalConstant::myUntreatedBookingDataList and
    // loads; `showSchedule` runs on a swipe toward the left.
    UntreatedBookingDataList(double maskHeight, Swipe showSchedule, Node* parent);

    // Lays out the held reply again, or asks for it when none is held.
    void getUntreatedBookingDataListFromNet();

    // The time text of a booking: hh:mm - hh:mm from the two date-times.
    [[nodiscard]] static QString timeText(const QString& start, const QString& end);

protected:
    void request(Lifetime context, Overlay overlay, std::function<void(const Rows&)> ok,
                 GetNetData::Fail fail) override;
    [[nodiscard]] static Row rowOf(const BookingRow& entry);
};
