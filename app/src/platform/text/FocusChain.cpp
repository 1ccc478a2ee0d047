/*
 * Turns Tab and Shift+Tab in the added items into focus moves. The chain is the event filter of
 * each item, so it consumes the press before the item handles it, even when no other item can take
 * the focus. Destroyed items turn null in their QPointer, are left out of size() and are swept out
 * at the next move.
 */
#include "FocusChain.h"

#include <QKeyEvent>
#include <QQuickItem>

#include <algorithm>

namespace {

bool canTakeFocus(const QQuickItem* item)
{
    return item && item->window() && item->isVisible() && item->isEnabled();
}

// +1 for Tab, -1 for Shift+Tab (reported as Backtab by most systems), 0 for any other key.
int tabDirection(const QKeyEvent* key)
{
    if (key->key() == Qt::Key_Backtab)
        return -1;
    if (key->key() != Qt::Key_Tab)
        return 0;
    return key->modifiers().testFlag(Qt::ShiftModifier) ? -1 : 1;
}

} // namespace

void FocusChain::add(Member* member)
{
    QQuickItem* item = member ? member->focusItem() : nullptr;
    if (!item || m_items.contains(item))
        return;
    m_items.append(item);
    item->installEventFilter(this);
}

int FocusChain::size() const
{
    return int(
        std::count_if(m_items.cbegin(), m_items.cend(), [](const QPointer<QQuickItem>& i) { return !i.isNull(); }));
}

bool FocusChain::eventFilter(QObject* watched, QEvent* event)
{
    // Multi-line entries would take Tab as a character: the chain sees it first.
    if (event->type() != QEvent::KeyPress)
        return false;
    const int direction = tabDirection(static_cast<QKeyEvent*>(event));
    if (direction == 0)
        return false;
    moveFocus(qobject_cast<QQuickItem*>(watched), direction > 0);
    return true;
}

void FocusChain::moveFocus(QQuickItem* from, bool forward)
{
    // Nulls go before the count and the index are taken, so both refer to living items.
    m_items.removeAll(nullptr);
    const qsizetype count = m_items.size();
    const qsizetype start = m_items.indexOf(from);
    if (start < 0)
        return;
    // Stops short of count, which would lead back to the starting item.
    for (qsizetype step = 1; step < count; ++step) {
        // Going back adds count - step to keep the index from turning negative: from item 0 of 3,
        // the first step gives (0 + 2) % 3 = 2.
        const qsizetype i = (start + (forward ? step : count - step)) % count;
        if (canTakeFocus(m_items[i])) {
            m_items[i]->forceActiveFocus(Qt::TabFocusReason);
            return;
        }
    }
}
