#pragma once

#include <QList>
#include <QString>

// A line chart of counts as inline SVG, drawn on the server: the page needs no script
// and no library. The drawing is in the app's design units (the chart spans a card's
// 600 units), so its type matches the page's.
class SvgChart {
public:
    struct Series {
        QString title;      // said by screen readers, e.g. 每周咨询
        QString valueTitle; // the vertical axis, e.g. 咨询（条）
        QString stepTitle;  // the horizontal axis, e.g. 周（起始日）
        QStringList labels; // one per count; empty where no label is shown
        QList<qint64> counts;
    };

    static QString line(const Series& series);

    static constexpr double Width = 600;
    static constexpr double Height = 280;
    static constexpr double PlotLeft = 70;
    static constexpr double PlotRight = 580;
    static constexpr double PlotTop = 44;
    static constexpr double PlotBottom = 196;

private:
    // The axis' top: 1, 2 or 5 times a power of ten, at least the largest count.
    static qint64 axisTop(qint64 largest);
    static QString ticks(qint64 top);
    static QString stepLabels(const QStringList& labels);
    static QString polyline(const QList<qint64>& counts, qint64 top);
    static double stepX(int index, int steps);
    static double valueY(qint64 value, qint64 top);
};
