#include "QtWebViewFactory.h"

#include <QQuickWindow>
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
    // The desktop engine is a large library that the first screen does not
    // need: it loads with the first web view. It draws into the scene through the
    // shared context and needs a scene graph it can draw into, chosen now, as its
    // own initialisation would.
    const QSGRendererInterface::GraphicsApi api = QQuickWindow::graphicsApi();
    if (api != QSGRendererInterface::OpenGL && api != QSGRendererInterface::Vulkan)
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
}
