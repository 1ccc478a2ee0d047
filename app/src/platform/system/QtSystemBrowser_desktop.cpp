#include "QtSystemBrowser.h"

// A desktop has no app store to hand a phone's store address to.
bool QtSystemBrowser::handlesStoreScheme(const QString&) const
{
    return false;
}
