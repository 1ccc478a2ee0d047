/*
 * Keeps the start time and page number for requests for new messages: ask() hands them out, and
 * pageArrived() or pageFailed() then sets the page for the next ask().
 */
#include "DialogCursor.h"

void DialogCursor::begin()
{
    m_known = true;
}

void DialogCursor::follow(const QString& datetime)
{
    const QDateTime sent = parse(datetime);
    if (!sent.isValid())
        return;
    m_known = true;
    if (sent > m_newest)
        m_newest = sent;
}

DialogCursor::Ask DialogCursor::ask()
{
    // Fixed for a whole run of pages: follow() may move m_newest between them, and page 2 must
    // count from page 1's start.
    if (m_page == 1)
        m_after = m_newest;
    return {m_after, m_page};
}

bool DialogCursor::pageArrived(qsizetype entries, const QStringList& ids, int amount)
{
    const bool more = entries >= amount && ids != m_lastIds;
    m_lastIds = more ? ids : QStringList();
    m_page = more ? m_page + 1 : 1;
    return more;
}

void DialogCursor::pageFailed()
{
    m_page = 1;
    m_lastIds.clear();
}

QDateTime DialogCursor::parse(const QString& datetime)
{
    // Calendar time on the wall-clock text, so no time-zone rule can skip or repeat an hour.
    QDateTime time = QDateTime::fromString(datetime, FORMAT);
    if (time.isValid())
        time.setTimeSpec(Qt::UTC);
    return time;
}
