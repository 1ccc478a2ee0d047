#pragma once

#include "ServiceSlot.h"

#include <QObject>
#include <QRect>
#include <QUrl>

// A native web view floating above the drawn scene at a view port in screen
// pixels. Only http and https addresses are loaded.
class WebView : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void setViewport(const QRect& pixels) = 0;
    virtual QRect viewport() const = 0;
    // Returns false (and loads nothing) for other schemes.
    virtual bool load(const QUrl& url) = 0;
    virtual QUrl url() const = 0;
    virtual bool canGoBack() const = 0;
    virtual bool canGoForward() const = 0;
    virtual void goBack() = 0;
    virtual void goForward() = 0;
    virtual void reload() = 0;
};

// Makes web views; the app uses the Qt WebView backend, tests a recording double.
class WebViewFactory : public QObject {
    Q_OBJECT
public:
    static WebViewFactory* instance() { return slot.find(); }
    static inline ServiceSlot<WebViewFactory> slot;
    virtual WebView* create(QObject* owner) = 0;
};
