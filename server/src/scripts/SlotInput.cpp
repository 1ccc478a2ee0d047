/*
 * Turns a script call's raw form texts into a typed schedule slot, or throws Refusal at the first
 * field that fails. The checks run in the order date, begin, duration, end of day, price. Each
 * text is matched against a strict pattern before its number counts, and the text getters write
 * the values back in one padded form.
 */
#include "SlotInput.h"
#include "ScriptCall.h"
#include "core/Refusal.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace {

QDate parseDate(const QString& text)
{
    // The picker writes yyyy-mm-dd; typed dates may leave out leading zeros.
    static const QRegularExpression pattern(u"^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"_s);
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return {};
    // A date that fits the pattern but not the calendar, such as 2026-02-30, gives an invalid
    // QDate, which from() refuses.
    return QDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
}

QTime parseTime(const QString& text)
{
    static const QRegularExpression pattern(u"^(\\d{1,2}):(\\d{2})$"_s);
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return {};
    return QTime(match.captured(1).toInt(), match.captured(2).toInt());
}

} // namespace

SlotInput SlotInput::from(const ScriptCall& call)
{
    SlotInput input;
    input.date = parseDate(call.text(u"date"_s));
    if (!input.date.isValid())
        throw Refusal(u"坐诊日期格式应为 yyyy-mm-dd"_s);
    input.begin = parseTime(call.text(u"begintime"_s));
    if (!input.begin.isValid())
        throw Refusal(u"开始时间格式应为 hh:mm（24小时制）"_s);

    static const QRegularExpression minutes(u"^\\d{1,4}$"_s);
    const QString durationText = call.text(u"duration"_s).trimmed();
    input.duration = durationText.toInt();
    // Text that is no number reads as 0, and the pattern also turns away signs.
    if (!minutes.match(durationText).hasMatch() || input.duration < 1 || input.duration > MaxDuration)
        throw Refusal(u"坐诊持续时间应为 1 到 %1 之间的分钟数"_s.arg(MaxDuration));
    // Ending exactly at midnight is allowed: 23:00 is minute 1380, so 60 minutes pass and 61 are
    // refused.
    if (input.beginMinute() + input.duration > 24 * 60)
        throw Refusal(u"坐诊时段不能跨越午夜"_s);

    static const QRegularExpression amount(u"^\\d{1,6}(\\.\\d{1,2})?$"_s);
    const QString priceText = call.text(u"price"_s).trimmed();
    if (!amount.match(priceText).hasMatch())
        throw Refusal(u"坐诊收费应为不小于 0 的金额（元），最多两位小数"_s);
    input.price = priceText.toDouble();

    input.remark = call.text(u"remark"_s);
    return input;
}

QString SlotInput::dateText() const
{
    return date.toString(u"yyyy-MM-dd"_s);
}

QString SlotInput::beginText() const
{
    return begin.toString(u"hh:mm"_s);
}

int SlotInput::beginMinute() const
{
    return begin.hour() * 60 + begin.minute();
}
