/*
 * Shows dated booking rows that a subclass fetches through request. A load goes through m_loader
 * to send, which stores the reply in m_rows, lays it out and then reports the row keys to the
 * loader. layOut builds the cells anew from m_rows each time.
 */
#include "BookingDataList.h"

#include "BookingInfoCell.h"
#include "DateBar.h"
#include "DatedRowLayout.h"
#include "display/Rect.h"
#include "static/EasingAction.h"
#include "static/GlobalConstant.h"
#include "static/widgets/ListContent.h"

BookingDataList::BookingDataList(double maskHeight, Swipe left, Swipe right, Node* parent)
    : BookingList(parent), m_mask(new Rect(GlobalConstant::MAIN_WIDTH, maskHeight, Qt::transparent, this)),
      m_content(new ListContent(maskHeight, this))
{
    // The names cross over: `left` runs when the finger moves right, and `right` when it moves
    // left.
    m_loader =
        new ListLoader(this, m_content, m_mask,
                       {.recognizeSwipes = true, .onSwipeRight = std::move(left), .onSwipeLeft = std::move(right)},
                       [this](Lifetime context, Overlay overlay, ListLoader::Shown shown, ListLoader::Failed failed) {
                           send(context, overlay, shown, failed);
                       });
}

void BookingDataList::clearBookingList()
{
    m_content->clear();
}

void BookingDataList::resetBookingList()
{
    reload();
}

void BookingDataList::loadFromNet()
{
    m_loader->load();
}

void BookingDataList::send(Lifetime context, Overlay overlay, const ListLoader::Shown& shown,
                           const ListLoader::Failed& failed)
{
    request(
        context, overlay,
        [this, shown, failed](const Rows& rows) {
            // A reply without a list of rows is not held: the rows shown stay.
            if (!rows)
                return failed();
            // Stored first, because both layOut and rowKeys read m_rows.
            m_rows = rows;
            layOut();
            shown(rowKeys());
        },
        failed);
}

// Joins booking and slot, so that rows sharing one of the two still differ: booking 12 in slot 34
// gives "12/34". Before the first reply the list is empty.
QStringList BookingDataList::rowKeys() const
{
    QStringList keys;
    for (const Row& row : m_rows.value_or(QList<Row>()))
        keys.append(QString::number(row.bookingId) + QLatin1Char('/') + row.slotId);
    return keys;
}

void BookingDataList::layOut()
{
    // Cleared even when there are no rows yet, so old cells never mix with new ones.
    clearBookingList();
    if (m_rows) {
        DatedRowLayout dated(m_content, [](const QString& date, Node* content) { return new DateBar(date, content); });
        for (const Row& row : *m_rows) {
            auto* cell = new BookingInfoCell(row.bookingId, row.schedule, row.price, row.name, row.state, row.slotId,
                                             row.marker);
            dated.place(cell, row.date, cell->height());
        }
    }
    // A shorter list must not stay scrolled past its end.
    if (EasingAction* easing = m_loader->easing())
        easing->keepInRange();
}

QList<BookingInfoCell*> BookingDataList::rows() const
{
    return childrenOfType<BookingInfoCell>(m_content);
}

QList<DateBar*> BookingDataList::dateBars() const
{
    return childrenOfType<DateBar>(m_content);
}

void BookingDataList::onRemoved()
{
    // Stopped before removeChildren takes away the content it scrolls; the loader may not have one
    // yet.
    if (EasingAction* easing = m_loader->easing())
        easing->Dispose();
    setAlpha(0);
    removeChildren();
}
