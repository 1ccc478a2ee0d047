/*
 * Draws counts as one SVG string. line() rounds the largest count up to an axis top, and ticks()
 * and polyline() both place values by that top through valueY(), so line and grid agree. Labels
 * and points share stepX(), each with its own list's length, so there must be as many labels as
 * counts for them to stand under their points.
 */
#include "SvgChart.h"
#include "HtmlPage.h"
#include "static/theme/Theme.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

QString number(double value)
{
    // QString::number() ignores the locale, so the decimal separator is a point, as SVG requires.
    return QString::number(value, 'f', 2);
}

QString colour(const QColor& colour)
{
    return colour.name(QColor::HexRgb);
}

} // namespace

QString SvgChart::line(const Series& series)
{
    const qint64 largest = series.counts.isEmpty() ? 0 : *std::max_element(series.counts.begin(), series.counts.end());
    const qint64 top = axisTop(largest);
    QString body = ticks(top) + stepLabels(series.labels);
    // The caller's title is filled in last, so a percent sign with a digit in it is not taken for
    // a placeholder.
    body += u"<text class=\"axis-title\" x=\"%1\" y=\"%2\" font-size=\"%3\">%4</text>"_s
                .arg(number(PlotLeft), number(PlotTop - 22))
                .arg(Theme::FontSmall)
                .arg(HtmlPage::escape(series.valueTitle));
    body += u"<text class=\"axis-title\" x=\"%1\" y=\"%2\" font-size=\"%3\" text-anchor=\"end\">%4</text>"_s
                .arg(number(PlotRight), number(Height - 8))
                .arg(Theme::FontSmall)
                .arg(HtmlPage::escape(series.stepTitle));
    // An empty list and a list of zeros look the same: the axis from 0 to 1 with a note instead of
    // the line.
    if (largest == 0) {
        body += u"<text class=\"empty\" x=\"%1\" y=\"%2\" font-size=\"%3\" text-anchor=\"middle\">暂无数据</text>"_s
                    .arg(number((PlotLeft + PlotRight) / 2), number((PlotTop + PlotBottom) / 2))
                    .arg(Theme::FontBody);
    } else {
        body += polyline(series.counts, top);
    }
    return u"<svg class=\"chart\" viewBox=\"0 0 %1 %2\" role=\"img\" aria-label=\"%3\" "
           u"font-size=\"%4\" fill=\"%5\">%6</svg>"_s.arg(number(Width), number(Height), HtmlPage::escape(series.title))
               .arg(Theme::FontTiny)
               .arg(colour(Theme::TextMuted), body);
}

qint64 SvgChart::axisTop(qint64 largest)
{
    // Tries 1, 2, 5, 10, 20, 50 and so on: a largest count of 37 gives 50. Zero gives 1, which
    // keeps valueY() from dividing by zero.
    for (qint64 power = 1;; power *= 10) {
        for (const qint64 step : {1, 2, 5}) {
            if (step * power >= largest)
                return step * power;
        }
    }
}

// Lines at 0, the top and, when it is whole, halfway.
QString SvgChart::ticks(qint64 top)
{
    QList<qint64> values{0, top};
    // A top of 50 gets lines at 0, 25 and 50, a top of 5 just 0 and 5.
    if (top % 2 == 0)
        values.insert(1, top / 2);
    QString out;
    for (const qint64 value : values) {
        const double y = valueY(value, top);
        out += u"<g class=\"tick\"><line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%2\" stroke=\"%4\"/>"
               u"<text x=\"%5\" y=\"%6\" text-anchor=\"end\">%7</text></g>"_s
                   .arg(number(PlotLeft), number(y), number(PlotRight), colour(Theme::Line))
                   .arg(number(PlotLeft - 10), number(y + 7))
                   .arg(value);
    }
    return out;
}

QString SvgChart::stepLabels(const QStringList& labels)
{
    QString out;
    for (int i = 0; i < labels.size(); ++i) {
        if (labels[i].isEmpty())
            continue;
        out += u"<text class=\"step\" x=\"%1\" y=\"%2\" text-anchor=\"middle\">%3</text>"_s.arg(
            number(stepX(i, int(labels.size()))), number(PlotBottom + 30), HtmlPage::escape(labels[i]));
    }
    return out;
}

QString SvgChart::polyline(const QList<qint64>& counts, qint64 top)
{
    QStringList points;
    QString dots;
    for (int i = 0; i < counts.size(); ++i) {
        const QString x = number(stepX(i, int(counts.size())));
        const QString y = number(valueY(counts[i], top));
        points.append(x + u',' + y);
        // A polyline with one point draws nothing, so the dot is what shows a single count.
        dots += u"<circle cx=\"%1\" cy=\"%2\" r=\"5\"/>"_s.arg(x, y);
    }
    return u"<g fill=\"%1\"><polyline class=\"series\" points=\"%2\" fill=\"none\" stroke=\"%1\" "
           u"stroke-width=\"4\" stroke-linejoin=\"round\"/>%3</g>"_s.arg(colour(Theme::Brand), points.join(u' '), dots);
}

double SvgChart::stepX(int index, int steps)
{
    // Each step has an equal slot with its point in the middle: with 6 steps a slot is 85 units
    // wide and the first point is at 112.5.
    return PlotLeft + (index + 0.5) * (PlotRight - PlotLeft) / steps;
}

double SvgChart::valueY(qint64 value, qint64 top)
{
    // SVG's y grows downwards, so the value's share of the height is taken off the bottom: 25 of
    // 50 lies at 196 - 76 = 120.
    return PlotBottom - double(value) / double(top) * (PlotBottom - PlotTop);
}
