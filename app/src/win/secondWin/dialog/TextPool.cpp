/*
 * Equal texts come back as the QString stored first, sharing its buffer.
 */
#include "TextPool.h"

QString TextPool::shared(const QString& text)
{
    const auto known = m_texts.constFind(text);
    if (known != m_texts.cend())
        return *known;
    m_texts.insert(text);
    return text;
}
