#pragma once

#include "display/Node.h"

#include <QDate>

#include <functional>

class Label;
class TouchArea;

// A month calendar drawn as a grid over QDate: a title of month name and
// year between arrows for the previous and next month, a heading row from
// Sunday, and the days of the shown month with the selected day lit. Days run
// from 1 January 1900 to 31 December 2999; the arrows stop at those months.
// Today is not marked.
class CalendarGrid : public Node {
    Q_OBJECT
public:
    static constexpr double WIDTH = 640;
    static constexpr double HEIGHT = 690;

    // Shows the month of `selected`, lit on that day.
    CalendarGrid(QDate selected, Node* parent = nullptr);

    // Runs with the tapped day.
    std::function<void(QDate)> onDayTapped;

    [[nodiscard]] QDate selectedDate() const { return m_selected; }
    [[nodiscard]] int shownYear() const { return m_year; }
    [[nodiscard]] int shownMonth() const { return m_month; }
    // Returns the title: month name, " - ", year ("六月 - 2015").
    [[nodiscard]] QString title() const;
    // Returns the cell of `day` of the shown month; nullptr past its last day.
    [[nodiscard]] TouchArea* dayCell(int day) const;
    // Whether `day` of the shown month is drawn lit.
    [[nodiscard]] bool isLit(int day) const;

    // Draws the days before `first` dimmed and lets no tap on them through (a new
    // slot cannot lie in the past); an invalid date lifts the limit.
    void setFirstDay(QDate first);
    // Whether `day` of the shown month can be tapped.
    [[nodiscard]] bool isTakeable(int day) const;

    // Shows the month before or after; does nothing at the ends of the range.
    void showPreviousMonth();
    void showNextMonth();

    TouchArea* prevBn = nullptr;
    TouchArea* nextBn = nullptr;
    Label* titleTxt = nullptr;

private:
    void buildHeading();
    void showMonth(int year, int month);
    void buildDays();
    [[nodiscard]] bool canGoBack() const;
    [[nodiscard]] bool canGoOn() const;

    QDate m_selected;
    int m_year = 0;
    int m_month = 0;
    Node* m_days = nullptr;
    QList<TouchArea*> m_cells;
    int m_litDay = 0;
    QDate m_firstDay;
};
