/*
 * Keeps one process-wide factory pointer, null until set and never deleted here.
 */
#include "WebView.h"

namespace {
WebViewFactory* g_factory = nullptr;
}

WebViewFactory* WebViewFactory::instance()
{
    return g_factory;
}

void WebViewFactory::setInstance(WebViewFactory* f)
{
    g_factory = f;
}
