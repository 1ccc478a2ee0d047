#pragma once

#include "NetworkReachability.h"

// The system's reachability through QNetworkInformation; where the system has no backend
// for it, nothing is ever reported.
class QtNetworkReachability : public NetworkReachability {
    Q_OBJECT
public:
    explicit QtNetworkReachability(QObject* parent = nullptr);
};
