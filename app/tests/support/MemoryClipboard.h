#pragma once

#include "system/Clipboard.h"

#include <QStringList>

// A clipboard for tests that remembers every text put on it.
class MemoryClipboard : public Clipboard {
public:
    void setText(const QString& text) override { m_texts.append(text); }
    QString text() const override { return m_texts.isEmpty() ? QString() : m_texts.last(); }
    const QStringList& texts() const { return m_texts; }

private:
    QStringList m_texts;
};
