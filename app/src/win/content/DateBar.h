#pragma once

#include "display/Node.h"

#include <QString>

class Label;

// The heading above each run of list rows that share a date: the date with
// "." for "-" (2015-06-01 shows 2015.06.01). Any dated list uses it.
class DateBar : public Node {
    Q_OBJECT
public:
    // As designed; the bar grows by what its line grows at the text scale.
    static constexpr double HEIGHT = 56;
    [[nodiscard]] static double scaledHeight();

    explicit DateBar(const QString& date, Node* parent = nullptr);

    // How a yyyy-mm-dd date reads in the bar.
    [[nodiscard]] static QString shownDate(const QString& date);

    Label* dateTxt = nullptr;
};
