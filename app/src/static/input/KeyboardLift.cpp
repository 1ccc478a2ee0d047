#include "KeyboardLift.h"

#include "display/TextEntry.h"
#include "static/GlobalConstant.h"
#include "text/SoftKeyboard.h"

#include <QQuickItem>

#include <algorithm>

KeyboardLift::KeyboardLift(Node* moved, const QList<TextEntry*>& entries, std::optional<double> marginUnits)
    : QObject(moved), m_moved(moved), m_marginUnits(marginUnits)
{
    // The keyboard outlives the node: the lift stops following it at the node's release.
    connect(SoftKeyboard::instance(), &SoftKeyboard::heightChanged, moved->lifetime().object(), [this] { follow(); });
    for (TextEntry* entry : entries) {
        m_entries.append(entry);
        connect(entry, &TextEntry::focusIn, this, [this] { follow(); });
        connect(entry, &TextEntry::heightChanged, this, [this] { follow(); });
    }
}

TextEntry* KeyboardLift::focused() const
{
    for (const QPointer<TextEntry>& entry : m_entries)
        if (entry && entry->hasFocus())
            return entry;
    return nullptr;
}

void KeyboardLift::follow()
{
    if (!m_moved || m_moved->isReleased())
        return;
    const double lift = neededLift();
    m_moved->setY(m_moved->y() + m_lifted - lift);
    m_lifted = lift;
}

double KeyboardLift::neededLift() const
{
    const int keyboard = SoftKeyboard::instance()->heightPx();
    const TextEntry* entry = focused();
    const Node* parent = m_moved->parentNode();
    if (keyboard <= 0 || !entry || !parent)
        return 0;
    // Screen pixels per unit of the node's y, read off its parent.
    const double pxPerUnit = parent->mapToScreen({0, 1}).y() - parent->mapToScreen({0, 0}).y();
    if (pxPerUnit <= 0)
        return 0;
    const double margin = m_marginUnits ? *m_marginUnits * pxPerUnit : MARGIN_PX;
    // Where the entry's bottom would lie with the node unlifted.
    const double entryBottom = entry->mapToScreen(entry->localBounds().bottomLeft()).y() + m_lifted * pxPerUnit;
    const double keyboardTop = GlobalConstant::myStageHeight - keyboard;
    return std::max(0.0, (entryBottom + margin - keyboardTop) / pxPerUnit);
}
