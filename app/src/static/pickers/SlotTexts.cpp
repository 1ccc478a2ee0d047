/*
 * Converts between the texts of the slot form and the values its pickers use. Unreadable input is
 * not reported: it becomes the given day or a zero.
 */
#include "SlotTexts.h"

#include <QStringList>

#include <algorithm>

namespace {
int wholeNumber(const QStringList& parts, int index)
{
    bool ok = false;
    // A missing part reads as an empty string, which toInt() refuses, so "9" gives 9:00.
    const int n = parts.value(index).trimmed().toInt(&ok);
    return ok ? n : 0;
}
} // namespace

QDate SlotTexts::dayOf(const QString& text, QDate today)
{
    const QStringList parts = text.split(QLatin1Char('-'));
    if (parts.size() != 3)
        return today;
    bool okYear = false, okMonth = false, okDay = false;
    const QDate day(parts[0].trimmed().toInt(&okYear), parts[1].trimmed().toInt(&okMonth),
                    parts[2].trimmed().toInt(&okDay));
    // The parts may all be numbers and still name no day: "2015-2-30" fails isValid() and gives
    // `today`.
    if (!okYear || !okMonth || !okDay || !day.isValid() || day.year() < FIRST_YEAR || day.year() > LAST_YEAR)
        return today;
    return day;
}

SlotTexts::Time SlotTexts::timeOf(const QString& text)
{
    if (text.isEmpty())
        return {};
    const QStringList parts = text.split(QLatin1Char(':'));
    // "25:70" becomes 23:59.
    return {std::clamp(wholeNumber(parts, 0), 0, 23), std::clamp(wholeNumber(parts, 1), 0, 59)};
}

QString SlotTexts::dateText(QDate day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

QString SlotTexts::timeText(int hour, int minute)
{
    // Hour 9 and minute 5 give "09:05".
    return QStringLiteral("%1:%2").arg(hour, 2, 10, QLatin1Char('0')).arg(minute, 2, 10, QLatin1Char('0'));
}

QString SlotTexts::firstMissing(const Required& texts)
{
    // The order of the tests decides which toast shows when several texts are empty.
    if (texts.date.isEmpty())
        return QStringLiteral("请输入坐诊日期");
    if (texts.begintime.isEmpty())
        return QStringLiteral("请输入开始时间");
    if (texts.duration.isEmpty())
        return QStringLiteral("请输入坐诊持续时间");
    if (texts.price.isEmpty())
        return QStringLiteral("请输入坐诊收费");
    return {};
}
