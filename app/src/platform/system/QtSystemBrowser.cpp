/*
 * Passes to QDesktopServices only what canOpen() admits, so handlesStoreScheme() decides whether a
 * store address goes out.
 */
#include "QtSystemBrowser.h"

#include <QDesktopServices>

bool QtSystemBrowser::open(const QUrl& url)
{
    if (!canOpen(url))
        return false;
    return QDesktopServices::openUrl(url);
}
