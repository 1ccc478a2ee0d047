/*
 * Sets the length limit on either kind of entry field through one template and answers its limit
 * signal with a toast.
 */
#include "EntryLimit.h"

#include "display/TextEntry.h"
#include "static/CommonInfoBall.h"
#include "text/NativeTextField.h"

#include <QQuickItem>
#include <QString>

namespace {
template <typename Field> void capWithNotice(Field* field, int maxChars)
{
    field->setMaxLength(maxChars);
    // Each call adds a connection, so a field is capped once; the connection ends with the field.
    QObject::connect(field, &Field::limitReached, field,
                     [maxChars] { CommonInfoBall::show(EntryLimit::notice(maxChars)); });
}
} // namespace

void EntryLimit::cap(TextEntry* entry, int maxChars)
{
    capWithNotice(entry, maxChars);
}

void EntryLimit::cap(NativeTextField* field, int maxChars)
{
    capWithNotice(field, maxChars);
}

QString EntryLimit::notice(int maxChars)
{
    return QStringLiteral("最多输入 %1 个字").arg(maxChars);
}
