/*
 * Reserves a date bar's scaled height at once but creates the bar itself only when it is built.
 */
#include "LazyDateBar.h"

#include "DateBar.h"
#include "static/GlobalConstant.h"

LazyDateBar::LazyDateBar(const QString& date, Node* parent)
    : LazyRow(GlobalConstant::MAIN_WIDTH, DateBar::scaledHeight(), parent), m_date(date)
{
}

DateBar* LazyDateBar::dateBar()
{
    // Has to come first, since m_bar is null until build() has run.
    ensureBuilt();
    return m_bar;
}

void LazyDateBar::build()
{
    m_bar = new DateBar(m_date, this);
}
