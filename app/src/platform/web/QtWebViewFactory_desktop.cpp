#include "QtWebViewFactory.h"

#include <QtGlobal>

#include <unistd.h>

void QtWebViewFactory::prepareSystemBackend()
{
    // The web engine refuses to start as root with its sandbox on; containers
    // and CI machines run as root.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) {
        qWarning("web view: running as root, the web content sandbox is off");
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
}
