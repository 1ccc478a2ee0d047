/*
 * Creates web views from a one-line QML component. initializeBackend() has to run before the
 * application object exists. After that, create() compiles the component on first use and wraps an
 * instance in a QtWebViewItem, or wraps null when the module cannot be loaded.
 */
#include "QtWebViewFactory.h"

#include "QtWebViewItem.h"
#include "display/QuickPrimitives.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

void QtWebViewFactory::initializeBackend()
{
    // Qt expects the sharing attribute below to be set before the application is constructed.
    Q_ASSERT_X(!QCoreApplication::instance(), "QtWebViewFactory", "initializeBackend() after the application");
    // Every window shares its context with the web content.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    prepareSystemBackend();
}

bool QtWebViewFactory::hasBackend()
{
    // A component that failed to load is kept as well, so later calls report false without
    // compiling or warning again.
    if (!m_component) {
        m_component = new QQmlComponent(QuickPrimitives::engine(), QuickPrimitives::engine());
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
    // create() can fail even on a ready component, so ownership is set only on a real item and
    // null is passed on.
    if (item)
        QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    return item;
}
