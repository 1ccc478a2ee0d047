/*
 * Files each address under opened or refused by canOpen()'s verdict.
 */
#include "RecordingSystemBrowser.h"

bool RecordingSystemBrowser::open(const QUrl& url)
{
    const bool opens = canOpen(url);
    (opens ? m_opened : m_refused).append(url);
    return opens;
}
