/*
 * Shifts a form's content upwards when the soft keyboard would hide the focused entry. Keyboard
 * height, focus and entry growth all lead to follow(), which measures afresh and keeps the total
 * shift in m_lifted so that it can be undone.
 */
#include "KeyboardLift.h"

#include "display/TextEntry.h"
#include "static/GlobalConstant.h"
#include "text/SoftKeyboard.h"

#include <QQuickItem>

KeyboardLift::KeyboardLift(Node* content, const QList<TextEntry*>& entries) : QObject(content), m_content(content)
{
    connect(SoftKeyboard::instance(), &SoftKeyboard::heightChanged, this, [this] { follow(); });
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
    if (!m_content || m_content->isReleased())
        return;
    const int keyboard = SoftKeyboard::instance()->heightPx();
    TextEntry* entry = focused();
    if (keyboard <= 0 || !entry) {
        // Adding the total back, rather than restoring a saved y, keeps any scrolling done
        // meanwhile. With nothing lifted it adds 0.
        m_content->setY(m_content->y() + m_lifted);
        m_lifted = 0;
        return;
    }
    // Screen pixels per unit of the content's y, read off its parent.
    const Node* parent = m_content->parentNode();
    if (!parent)
        return;
    const double pxPerUnit = parent->mapToScreen({0, 1}).y() - parent->mapToScreen({0, 0}).y();
    if (pxPerUnit <= 0)
        return;
    const double entryBottom = entry->mapToScreen(entry->localBounds().bottomLeft()).y();
    const double keyboardTop = GlobalConstant::myStageHeight - keyboard;
    // Measured with earlier lifts in place, so this is only the extra needed: bottom 850 and
    // keyboard top 800 give 66 px, or 132 units at 0.5 px per unit.
    const double covered = entryBottom + MARGIN_PX - keyboardTop;
    if (covered > 0) {
        m_content->setY(m_content->y() - covered / pxPerUnit);
        m_lifted += covered / pxPerUnit;
    }
}
