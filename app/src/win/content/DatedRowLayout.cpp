/*
 * Keeps a running bottom edge and the current date, adding a bar whenever the date changes.
 */
#include "DatedRowLayout.h"

DatedRowLayout::DatedRowLayout(Node* content, MakeBar makeBar) : m_content(content), m_makeBar(std::move(makeBar)) {}

void DatedRowLayout::place(Node* row, const QString& date, double rowHeight)
{
    // An unset run date differs from every date, even an empty one, so the first row gets a bar.
    if (date != m_runDate) {
        m_runDate = date;
        Node* bar = m_makeBar(date, m_content);
        bar->setPos(0, m_bottom);
        m_bottom += bar->height();
    }
    m_content->addChild(row);
    row->setPos(0, m_bottom);
    m_bottom += rowHeight;
}
