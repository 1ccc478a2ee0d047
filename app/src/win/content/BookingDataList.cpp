#include "BookingDataList.h"

#include "BookingInfoCell.h"
#include "DateBar.h"
#include "display/Rect.h"
#include "static/EasingAction.h"
#include "static/GlobalConstant.h"
#include "static/ListContent.h"
#include "static/ReplyMember.h"

#include <QJsonArray>

BookingDataList::BookingDataList(double maskHeight, Swipe left, Swipe right, Node* parent)
    : BookingList(parent), m_mask(new Rect(GlobalConstant::MAIN_WIDTH, maskHeight, Qt::transparent, this)),
      m_content(new ListContent(maskHeight, this))
{
    m_easing = new EasingAction(m_content, m_mask, false, true, {}, std::move(left), {}, std::move(right), true);
}

void BookingDataList::clearBookingList()
{
    m_content->clear();
}

void BookingDataList::resetBookingList()
{
    clearBookingList();
    m_reply.reset();
    loadFromNet();
}

void BookingDataList::loadFromNet()
{
    request(lifetime(), [this](const QJsonObject& reply) {
        // A reply without a list of rows is not held: the next load asks again.
        if (ReplyMember::listOf(reply, QStringLiteral("resultlist")))
            m_reply = reply;
        layOut();
    });
}

void BookingDataList::layOut()
{
    clearBookingList();
    if (!m_reply)
        return;
    const QJsonArray entries = ReplyMember::listOf(*m_reply, QStringLiteral("resultlist")).value_or(QJsonArray());
    // Every layout starts a fresh group, so a reload always opens with a date bar.
    QString groupDate;
    int bars = 0;
    int i = 0;
    for (const QJsonValue& entry : entries) {
        // An entry that is no object carries no booking: it takes no place.
        if (!entry.isObject())
            continue;
        const Row row = rowOf(entry.toObject());
        if (row.date != groupDate) {
            groupDate = row.date;
            auto* bar = new DateBar(row.date, m_content);
            bar->setPos(0, BookingInfoCell::HEIGHT * i + DateBar::HEIGHT * bars);
            ++bars;
        }
        auto* cell = new BookingInfoCell(row.bookingId, row.schedule, row.price, row.name, row.state, row.slotId,
                                         row.marker, m_content);
        cell->setPos(0, BookingInfoCell::HEIGHT * i + DateBar::HEIGHT * bars);
        ++i;
    }
}

QList<BookingInfoCell*> BookingDataList::rows() const
{
    QList<BookingInfoCell*> found;
    for (Node* child : m_content->children())
        if (auto* cell = qobject_cast<BookingInfoCell*>(child))
            found.append(cell);
    return found;
}

QList<DateBar*> BookingDataList::dateBars() const
{
    QList<DateBar*> found;
    for (Node* child : m_content->children())
        if (auto* bar = qobject_cast<DateBar*>(child))
            found.append(bar);
    return found;
}

void BookingDataList::onRemoved()
{
    if (m_easing)
        m_easing->Dispose();
    setAlpha(0);
    removeChildren();
}
