#include "QtWebViewFactory.h"

#include "QtWebViewItem.h"
#include "display/QuickPrimitives.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtWebView>

#if defined(Q_OS_LINUX) && !defined(Q_OS_ANDROID)
#include <unistd.h>
#endif

namespace {

void allowWebContentAsRoot()
{
#if defined(Q_OS_LINUX) && !defined(Q_OS_ANDROID)
    // The web engine refuses to start as root with its sandbox on; containers
    // and CI machines run as root.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) {
        qWarning("web view: running as root, the web content sandbox is off");
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
#endif
}

// What the backend needs settled before the first window, without loading it.
void prepareBackend()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
#if defined(Q_OS_LINUX) && !defined(Q_OS_ANDROID)
    // The desktop engine is a large library that the first screen does not
    // need: it loads with the first web view. It draws into the scene through the
    // context shared with every window (above) and needs a scene graph it can
    // draw into, which is chosen now, as its own initialisation would.
    const QSGRendererInterface::GraphicsApi api = QQuickWindow::graphicsApi();
    if (api != QSGRendererInterface::OpenGL && api != QSGRendererInterface::Vulkan)
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
#else
    // Elsewhere (the phones' system web views) the module's own set-up is cheap.
    QtWebView::initialize();
#endif
}

} // namespace

void QtWebViewFactory::initializeBackend()
{
    Q_ASSERT_X(!QCoreApplication::instance(), "QtWebViewFactory", "initializeBackend() after the application");
    allowWebContentAsRoot();
    prepareBackend();
}

bool QtWebViewFactory::hasBackend()
{
    if (!m_component) {
        m_component = new QQmlComponent(QuickPrimitives::engine(), this);
        m_component->setData("import QtWebView\nWebView {}", QUrl());
        if (m_component->isError())
            qWarning("web view: the WebView module is missing, pages will not load: %s",
                     qPrintable(m_component->errorString()));
    }
    return m_component->isReady();
}

WebView* QtWebViewFactory::create(QObject* owner)
{
    return new QtWebViewItem(createItem(), owner);
}

QQuickItem* QtWebViewFactory::createItem()
{
    if (!hasBackend())
        return nullptr;
    auto* item = qobject_cast<QQuickItem*>(m_component->create());
    if (item)
        QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    return item;
}
