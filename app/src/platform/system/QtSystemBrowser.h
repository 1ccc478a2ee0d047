#pragma once

#include "SystemBrowser.h"

// Hands addresses to the system through QDesktopServices: web addresses to the
// browser, store addresses to the store of a system that takes them
// (QtSystemBrowser_<system> says which).
class QtSystemBrowser : public SystemBrowser {
    Q_OBJECT
public:
    bool open(const QUrl& url) override;

protected:
    bool handlesStoreScheme(const QString& scheme) const override;
};
