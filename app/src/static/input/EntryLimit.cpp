#include "EntryLimit.h"

#include "display/TextEntry.h"
#include "static/CommonInfoBall.h"

#include <QQuickItem>
#include <QString>

void EntryLimit::cap(TextEntry* entry, int maxChars)
{
    entry->setMaxLength(maxChars);
    QObject::connect(entry, &TextEntry::limitReached, entry, [maxChars] { CommonInfoBall::show(notice(maxChars)); });
}

QString EntryLimit::notice(int maxChars)
{
    return QStringLiteral("最多输入 %1 个字").arg(maxChars);
}
