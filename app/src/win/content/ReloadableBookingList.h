#pragma once

#include "display/Node.h"

// The booking tab's schedule list as the slot windows see it: after a slot
// is added, changed or deleted they ask it to load again.
class ReloadableBookingList : public Node {
    Q_OBJECT
public:
    // Clears the list, forgets the reply it holds and loads it again.
    virtual void resetBookingList() = 0;

protected:
    explicit ReloadableBookingList(Node* parent = nullptr) : Node(parent) {}
};
