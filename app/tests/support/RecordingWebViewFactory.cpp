/*
 * Gives each view to its owner and keeps only a guarded pointer, which turns null on deletion.
 */
#include "RecordingWebViewFactory.h"

#include <algorithm>

WebView* RecordingWebViewFactory::create(QObject* owner)
{
    auto* view = new RecordingWebView(owner);
    m_created.append(view);
    return view;
}

int RecordingWebViewFactory::alive() const
{
    return int(std::count_if(m_created.cbegin(), m_created.cend(), [](const auto& v) { return !v.isNull(); }));
}
