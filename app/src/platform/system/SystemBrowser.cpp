#include "SystemBrowser.h"

namespace {
SystemBrowser* g_browser = nullptr;
}

SystemBrowser* SystemBrowser::instance()
{
    Q_ASSERT_X(g_browser, "SystemBrowser", "no system browser installed");
    return g_browser;
}

void SystemBrowser::setInstance(SystemBrowser* b)
{
    g_browser = b;
}

bool SystemBrowser::isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}
