#pragma once

#include "BookingDataList.h"

struct SlotRow;

// The doctor's schedule: every slot with its booking, if any. Reloaded after
// every change to a slot through GlobalConstant::myAllBookingDataList.
class AllBookingDataList : public BookingDataList {
    Q_OBJECT
public:
    // Registers itself in GlobalConstant::myAllBookingDataList and loads;
    // `showUntreated` runs on a swipe toward the right.
    AllBookingDataList(double maskHeight, Swipe showUntreated, Node* parent);

    // Asks the server (always) and lays the reply out.
    void getAllBookingDataListFromNet();

protected:
    void request(Lifetime context, Overlay overlay, std::function<void(const Rows&)> ok,
                 GetNetData::Fail fail) override;
    [[nodiscard]] static Row rowOf(const SlotRow& entry);
};
