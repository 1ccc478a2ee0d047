#include "QtWebViewFactory.h"

#include <QtWebView>

// The phones' own web views: the module's set-up is cheap there.
void QtWebViewFactory::prepareSystemBackend()
{
    QtWebView::initialize();
}
