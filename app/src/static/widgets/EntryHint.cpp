/*
 * Ties a hint's visibility to whether its entry is empty.
 */
#include "EntryHint.h"

#include "display/Label.h"
#include "display/TextEntry.h"

#include <QQuickItem>

void EntryHint::showWhileEmpty(TextEntry* entry, Label* hint)
{
    hint->setVisible(entry->text().isEmpty());
    // With the hint as context, the connection ends when the hint is destroyed.
    QObject::connect(entry, &TextEntry::textChanged, hint,
                     [entry, hint] { hint->setVisible(entry->text().isEmpty()); });
}
