#include "QtWebViewFactory.h"

// The phones' own web views need nothing before the application starts.
void QtWebViewFactory::prepareSystemBackend() {}
