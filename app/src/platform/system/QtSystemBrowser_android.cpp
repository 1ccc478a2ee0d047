#include "QtSystemBrowser.h"

// Android's store takes market: addresses through an intent.
bool QtSystemBrowser::handlesStoreScheme(const QString& scheme) const
{
    return scheme == QLatin1String("market");
}
