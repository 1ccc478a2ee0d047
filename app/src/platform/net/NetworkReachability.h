#pragma once

#include "ServiceSlot.h"

#include <QObject>

// What the system says about the device's network. Only the return is told: losing the
// network shows in the requests themselves.
class NetworkReachability : public QObject {
    Q_OBJECT
public:
    static inline ServiceSlot<NetworkReachability> slot;

signals:
    // The system reports the network usable again.
    void reachable();
};
