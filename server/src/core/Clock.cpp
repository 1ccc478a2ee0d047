/*
 * Supplies the time, fixed or real, and converts it to and from the stored text form; the text
 * methods build on now(), so a fixed time reaches them too.
 */
#include "Clock.h"

Clock::Clock(std::optional<QDateTime> fixedNow) : m_fixedNow(std::move(fixedNow)), m_zone(QTimeZone::systemTimeZone())
{
}

QDateTime Clock::now() const
{
    // A fixed time does not advance: each call returns the same moment.
    if (m_fixedNow)
        return *m_fixedNow;
    // Whole seconds, matching the text format, which has no fraction to keep.
    const qint64 wholeSeconds = QDateTime::currentSecsSinceEpoch();
    return QDateTime::fromSecsSinceEpoch(wholeSeconds, m_zone);
}

QString Clock::nowText() const
{
    return format(now());
}

QString Clock::todayText() const
{
    return now().date().toString(QString::fromLatin1(DateFormat));
}

QString Clock::format(const QDateTime& moment)
{
    return moment.toString(QString::fromLatin1(Format));
}

std::optional<QDateTime> Clock::parse(const QString& text)
{
    // Exactly the reply format; QDateTime alone would accept single-digit fields.
    if (text.size() != 19)
        return std::nullopt;
    const QDateTime moment = QDateTime::fromString(text, QString::fromLatin1(Format));
    if (!moment.isValid())
        return std::nullopt;
    return moment;
}
