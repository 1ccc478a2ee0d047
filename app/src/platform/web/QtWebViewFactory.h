#pragma once

#include "WebView.h"

#include <QPointer>

class QQmlComponent;
class QQuickItem;

// Makes Qt WebView items (Qt WebEngine on the desktop, the system's web view on
// the phones) through the display primitives' QML engine.
class QtWebViewFactory : public WebViewFactory {
    Q_OBJECT
public:
    // Must run before the QGuiApplication is constructed.
    static void initializeBackend();

    WebView* create(QObject* owner) override;
    // False when the WebView QML module could not be loaded on this machine.
    bool hasBackend();

private:
    // What the system's web backend needs before the application starts (QtWebViewFactory_<system>).
    static void prepareSystemBackend();
    QQuickItem* createItem();

    QPointer<QQmlComponent> m_component; // the engine owns it and may go first
};
