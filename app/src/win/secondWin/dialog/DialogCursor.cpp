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
    // Calendar arithmetic on the wall-clock text, so no time-zone rule can skip or repeat an hour.
    const QDateTime next = sent.addSecs(1);
    m_known = true;
    if (next > m_value)
        m_value = next;
}

QDateTime DialogCursor::parse(const QString& datetime)
{
    QDateTime time = QDateTime::fromString(datetime, FORMAT);
    if (time.isValid())
        time.setTimeSpec(Qt::UTC);
    return time;
}
