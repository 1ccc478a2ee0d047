/*
 * Places rows by counting the rows and bars so far, so one layout needs the same rowHeight in
 * every call.
 */
#include "DatedRowLayout.h"

#include "DateBar.h"

DatedRowLayout::DatedRowLayout(Node* content, MakeBar makeBar) : m_content(content), m_makeBar(std::move(makeBar)) {}

void DatedRowLayout::place(Node* row, const QString& date, double rowHeight)
{
    const double rowTop = rowHeight * m_rows;
    // With rowHeight 112 and dates A, A, B: bar 0, rows 56 and 168, bar 280, row 336. The unset
    // m_runDate differs even from an empty date.
    if (date != m_runDate) {
        m_runDate = date;
        m_makeBar(date, m_content)->setPos(0, rowTop + DateBar::HEIGHT * m_bars);
        ++m_bars;
    }
    m_content->addChild(row);
    row->setPos(0, rowTop + DateBar::HEIGHT * m_bars);
    ++m_rows;
}
