#pragma once

#include "ServiceSlot.h"

#include <QObject>
#include <QUrl>

// Opens an address outside the app: web addresses (http, https with a host)
// on every system, app-store addresses (market:, itms-apps:, itms-services:)
// only on a system whose store takes their scheme. Nothing else is opened.
class SystemBrowser : public QObject {
    Q_OBJECT
public:
    enum class AddressKind { Web, AppStore, Other };

    static SystemBrowser* instance() { return slot.require(); }
    static inline ServiceSlot<SystemBrowser> slot;
    // Returns true for an http or https address with a host.
    [[nodiscard]] static bool isWebAddress(const QUrl& url);
    // Returns AppStore for a market:, itms-apps: or itms-services: address
    // with something after the scheme; Other for an empty or relative one.
    [[nodiscard]] static AddressKind kindOf(const QUrl& url);

    // Returns whether open() hands `url` to the system here.
    [[nodiscard]] bool canOpen(const QUrl& url) const;
    // Hands `url` to the system. Returns false, having opened nothing, for an
    // address this system cannot open or when the system refuses it.
    virtual bool open(const QUrl& url) = 0;

protected:
    // Returns whether this system's app store takes addresses of `scheme` (lower case).
    [[nodiscard]] virtual bool handlesStoreScheme(const QString& scheme) const = 0;
};
