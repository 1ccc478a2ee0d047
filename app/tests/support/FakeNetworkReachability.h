#pragma once

#include "net/NetworkReachability.h"

// The system's word on the network, said when the test says so.
class FakeNetworkReachability : public NetworkReachability {
    Q_OBJECT
public:
    // Reports the network usable again.
    void reportReachable() { emit reachable(); }
};
