#pragma once

#include "SystemBrowser.h"

// Hands web addresses to the system's browser through QDesktopServices.
class DesktopSystemBrowser : public SystemBrowser {
    Q_OBJECT
public:
    bool open(const QUrl& url) override;
};
