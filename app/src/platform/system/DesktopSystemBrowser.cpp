/*
 * Passes addresses through isWebAddress() before QDesktopServices, so a file: or store address
 * returns false unopened.
 */
#include "DesktopSystemBrowser.h"

#include <QDesktopServices>

bool DesktopSystemBrowser::open(const QUrl& url)
{
    if (!isWebAddress(url))
        return false;
    return QDesktopServices::openUrl(url);
}
