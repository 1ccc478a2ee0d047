/*
 * Models browser history as a list and a current index.
 */
#include "RecordingWebView.h"

#include "system/SystemBrowser.h"

void RecordingWebView::setViewport(const QRect& pixels)
{
    m_viewports.append(pixels);
}

bool RecordingWebView::load(const QUrl& url)
{
    if (!SystemBrowser::isWebAddress(url)) {
        m_refused.append(url);
        return false;
    }
    m_loads.append(url);
    // Drops the pages ahead: at index 0 of three, one page stays and the new one becomes index 1.
    m_history.resize(m_current + 1);
    m_history.append(url);
    m_current = int(m_history.size()) - 1;
    return true;
}

void RecordingWebView::goBack()
{
    if (canGoBack())
        --m_current;
}

void RecordingWebView::goForward()
{
    if (canGoForward())
        ++m_current;
}
