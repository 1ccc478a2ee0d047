#pragma once

#include "RecordingWebView.h"

#include <QList>
#include <QPointer>

// Makes recording web views and keeps track of them; a view deleted by its
// owner shows up as released.
class RecordingWebViewFactory : public WebViewFactory {
    Q_OBJECT
public:
    WebView* create(QObject* owner) override;

    // Every view made, in order; released ones are null.
    const QList<QPointer<RecordingWebView>>& created() const { return m_created; }
    // The newest view, or null when none was made or it was released.
    RecordingWebView* last() const { return m_created.isEmpty() ? nullptr : m_created.last().data(); }
    // Views made and not yet released.
    int alive() const;

private:
    QList<QPointer<RecordingWebView>> m_created;
};
