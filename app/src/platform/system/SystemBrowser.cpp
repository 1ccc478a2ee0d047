/*
 * Sorts an address into web, store or other by its scheme and by what follows it. canOpen() builds
 * on that and asks the system's handlesStoreScheme() about store addresses alone.
 */
#include "SystemBrowser.h"

#include <QStringList>

namespace {
const QStringList kStoreSchemes{QStringLiteral("market"), QStringLiteral("itms-apps"), QStringLiteral("itms-services")};
} // namespace

bool SystemBrowser::isWebAddress(const QUrl& url)
{
    return kindOf(url) == AddressKind::Web;
}

SystemBrowser::AddressKind SystemBrowser::kindOf(const QUrl& url)
{
    if (!url.isValid())
        return AddressKind::Other;
    const QString scheme = url.scheme().toLower();
    // http:page has a path but no host, so it ends here as Other.
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return url.host().isEmpty() ? AddressKind::Other : AddressKind::Web;
    // A store address names its item by host and path (market://details?id=…) or only by
    // its query (itms-services://?action=download-manifest&url=…).
    const bool namesSomething = !url.host().isEmpty() || !url.path().isEmpty() || url.hasQuery();
    // A bare market: has no host, path or query and is Other as well.
    if (kStoreSchemes.contains(scheme) && namesSomething)
        return AddressKind::AppStore;
    return AddressKind::Other;
}

bool SystemBrowser::canOpen(const QUrl& url) const
{
    switch (kindOf(url)) {
    case AddressKind::Web:
        return true;
    case AddressKind::AppStore:
        // Lower case is what handlesStoreScheme() expects, since it compares exactly.
        return handlesStoreScheme(url.scheme().toLower());
    case AddressKind::Other:
        break;
    }
    return false;
}
