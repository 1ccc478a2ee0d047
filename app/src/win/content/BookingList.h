#pragma once

#include "display/Node.h"

// What the schedule's editing windows reach through
// GlobalConstant::myAllBookingDataList after a change: the list reloads.
class BookingList : public Node {
    Q_OBJECT
public:
    using Node::Node;

    // Asks the server again; the rows shown stay until the reply replaces them.
    virtual void resetBookingList() = 0;

    // Reloads the schedule list if the booking tab has built it.
    static void reset();
};
