#pragma once

#include "display/Node.h"

// What the schedule's editing windows reach through
// GlobalConstant::myAllBookingDataList after a change: the list reloads.
class BookingList : public Node {
    Q_OBJECT
public:
    using Node::Node;

    // Clears the rows, forgets the held reply and asks the server again.
    virtual void resetBookingList() = 0;

    // Reloads the schedule list if the booking tab has built it.
    static void reset();
};
