/*
 * Turns offsets from one instant, taken when the object is made, into date and time texts, so all
 * of them agree even if seeding runs past midnight.
 */
#include "DemoTime.h"
#include "core/Clock.h"

using namespace Qt::Literals::StringLiterals;

DemoTime::DemoTime(const Clock& clock) : m_now(clock.now()) {}

QString DemoTime::on(int dayOffset, const QString& time) const
{
    return date(dayOffset) + u' ' + time + u":00"_s;
}

QString DemoTime::date(int dayOffset) const
{
    return m_now.date().addDays(dayOffset).toString(u"yyyy-MM-dd"_s);
}

QString DemoTime::minutesAgo(qint64 minutes) const
{
    return Clock::format(m_now.addSecs(-minutes * 60));
}

QString DemoTime::earlierToday(qint64 minutes) const
{
    const QDateTime midnight(m_now.date(), QTime(0, 0), m_now.timeZone());
    // At 00:10, 30 minutes ago is yesterday's 23:40, so midnight wins.
    return Clock::format(std::max(m_now.addSecs(-minutes * 60), midnight));
}

QString DemoTime::now() const
{
    return Clock::format(m_now);
}
