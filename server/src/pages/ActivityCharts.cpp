/*
 * Builds the statistics page's three line charts from counts grouped by the database. A span
 * describes the time axis once: its first day, the number of steps and the days per step. The same
 * span goes to the query and to the axis labels, so both lists have one entry per step and stay
 * aligned. Nothing is kept between calls, and the caller supplies today's date.
 */
#include "ActivityCharts.h"
#include "HtmlPage.h"
#include "SvgChart.h"
#include "core/Clock.h"
#include "core/Database.h"

using namespace Qt::Literals::StringLiterals;

QString ActivityCharts::cards(const Database& db, qint64 doctor, const QDate& today)
{
    // Goes back to this week's Monday, then 11 weeks further. For Wednesday 2024-05-15 the offset
    // is 1 - 3 - 77 = -79 days, which gives Monday 2024-02-26.
    const Span weeks{today.addDays(1 - today.dayOfWeek() - 7 * (Weeks - 1)), Weeks, 7};
    const Span days{today.addDays(1 - Days), Days, 1};
    const QString fromPatient = u"from_doctor = 0"_s;
    const QString fromDoctor = u"from_doctor = 1"_s;
    // Labels every third week and every seventh day, counted back from the newest.
    const SvgChart::Series consultations{u"每周咨询"_s, u"咨询（条）"_s, u"周（起始日）"_s, labels(weeks, 3),
                                         counts(db, doctor, u"messages"_s, u"sent_at"_s, fromPatient, weeks)};
    const SvgChart::Series bookings{u"每周预约"_s, u"预约（个）"_s, u"周（起始日）"_s, labels(weeks, 3),
                                    counts(db, doctor, u"bookings"_s, u"created_at"_s, {}, weeks)};
    const SvgChart::Series replies{u"每日回复"_s, u"回复（条）"_s, u"日期"_s, labels(days, 7),
                                   counts(db, doctor, u"messages"_s, u"sent_at"_s, fromDoctor, days)};
    return card(u"近 12 周咨询"_s, SvgChart::line(consultations)) + card(u"近 12 周预约"_s, SvgChart::line(bookings)) +
           card(u"近 30 天回复"_s, SvgChart::line(replies));
}

// Table, column and condition become part of the SQL text, so they must be constants from the
// code; only the doctor and the two dates are bound as values.
QList<qint64> ActivityCharts::counts(const Database& db, qint64 doctor, const QString& table, const QString& column,
                                     const QString& condition, const Span& span)
{
    // The end is exclusive: the first day after the last step.
    const QDate end = span.first.addDays(qint64(span.steps) * span.daysPerStep);
    // Grouped by day in the store (both stores keep the times as texts), into spans here.
    const QString day = u"substr(%1, 1, 10)"_s.arg(column);
    QSqlQuery rows =
        db.run(u"SELECT %1, COUNT(*) FROM %2 WHERE doctor_id = ? AND %3 >= ? AND %3 < ?%4 GROUP BY %1"_s.arg(
                   day, table, column, condition.isEmpty() ? QString() : u" AND "_s + condition),
               {doctor, span.first.toString(QLatin1StringView(Clock::DateFormat)),
                end.toString(QLatin1StringView(Clock::DateFormat))});
    // Starts with zeros because the query returns no row for a day without entries.
    QList<qint64> counts(span.steps, 0);
    while (rows.next()) {
        const QDate date = QDate::fromString(rows.value(0).toString(), QLatin1StringView(Clock::DateFormat));
        // Integer division maps a day to its step: with 7 days per step, day 9 falls into step 1.
        // It also rounds -3 / 7 to 0, so the query's lower bound is what keeps earlier days out of
        // the first step.
        const qint64 step = span.first.daysTo(date) / span.daysPerStep;
        if (date.isValid() && step >= 0 && step < span.steps)
            counts[step] += rows.value(1).toLongLong();
    }
    return counts;
}

QStringList ActivityCharts::labels(const Span& span, int every)
{
    QStringList labels;
    for (int i = 0; i < span.steps; ++i) {
        // With 12 steps and every third shown, indexes 2, 5, 8 and 11 get a text. The others get
        // an empty string, so the list keeps one entry per step.
        const bool shown = (span.steps - 1 - i) % every == 0;
        labels.append(shown ? span.first.addDays(qint64(i) * span.daysPerStep).toString(u"M月d日"_s) : QString());
    }
    return labels;
}

QString ActivityCharts::card(const QString& heading, const QString& chart)
{
    return HtmlPage::card(HtmlPage::heading(heading) + chart);
}
