#include "QtNetworkReachability.h"

#include <QNetworkInformation>

QtNetworkReachability::QtNetworkReachability(QObject* parent)
{
    setParent(parent);
    if (!QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return;
    QNetworkInformation* info = QNetworkInformation::instance();
    connect(info, &QNetworkInformation::reachabilityChanged, this, [this](QNetworkInformation::Reachability now) {
        if (now == QNetworkInformation::Reachability::Online)
            emit reachable();
    });
}
