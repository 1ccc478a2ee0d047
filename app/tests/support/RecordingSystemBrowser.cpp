#include "RecordingSystemBrowser.h"

bool RecordingSystemBrowser::open(const QUrl& url)
{
    const bool web = isWebAddress(url);
    (web ? m_opened : m_refused).append(url);
    return web;
}
