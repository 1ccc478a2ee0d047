#pragma once

#include "web/WebView.h"

#include <QList>

// A web view that records what the app asks of it and keeps a history the way
// a browser does: a load drops the pages ahead and becomes the current page,
// back and forward move within the history. Non-web addresses are refused.
class RecordingWebView : public WebView {
    Q_OBJECT
public:
    using WebView::WebView;

    void setViewport(const QRect& pixels) override;
    QRect viewport() const override { return m_viewports.isEmpty() ? QRect() : m_viewports.last(); }
    bool load(const QUrl& url) override;
    QUrl url() const override { return m_current < 0 ? QUrl() : m_history.at(m_current); }
    bool canGoBack() const override { return m_current > 0; }
    bool canGoForward() const override { return m_current + 1 < m_history.size(); }
    void goBack() override;
    void goForward() override;
    void reload() override { ++m_reloads; }

    // Every address accepted by load(), in order.
    const QList<QUrl>& loads() const { return m_loads; }
    const QList<QUrl>& refused() const { return m_refused; }
    const QList<QRect>& viewports() const { return m_viewports; }
    const QList<QUrl>& history() const { return m_history; }
    int reloads() const { return m_reloads; }

private:
    QList<QUrl> m_loads;
    QList<QUrl> m_refused;
    QList<QRect> m_viewports;
    QList<QUrl> m_history;
    int m_current = -1;
    int m_reloads = 0;
};
