#include "QtSystemBrowser.h"

// iOS opens store pages (itms-apps:) and enterprise installs (itms-services:).
bool QtSystemBrowser::handlesStoreScheme(const QString& scheme) const
{
    return scheme == QLatin1String("itms-apps") || scheme == QLatin1String("itms-services");
}
