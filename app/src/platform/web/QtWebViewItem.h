#pragma once

#include "WebView.h"

#include <QPointer>

class QQuickItem;

// Wraps a Qt WebView QML item floating over the drawn scene (named apart from
// Qt's own QtWebView namespace). Without the WebView backend (`item` null) it
// loads nothing. Deleting it releases the native view.
class QtWebViewItem : public WebView {
    Q_OBJECT
public:
    QtWebViewItem(QQuickItem* item, QObject* owner);
    ~QtWebViewItem() override;

    void setViewport(const QRect& pixels) override;
    QRect viewport() const override { return m_viewport; }
    bool load(const QUrl& url) override;
    // As the backend reports it. Qt 6.4's desktop backend keeps the previous
    // address when a load starts while the previous page is still finishing.
    QUrl url() const override;
    bool canGoBack() const override;
    bool canGoForward() const override;
    void goBack() override;
    void goForward() override;
    void reload() override;

    // The native view, for inspection.
    QQuickItem* item() const { return m_item; }
    bool isLoading() const;

private:
    // Copies the app's cookies for `url` into the web view's own store.
    void shareCookies(const QUrl& url);
    void invoke(const char* method);

    QPointer<QQuickItem> m_item;
    QRect m_viewport;
};
