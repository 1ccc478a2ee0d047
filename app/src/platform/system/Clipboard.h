#pragma once

#include "ServiceSlot.h"

#include <QString>

// The system clipboard, for plain text.
class Clipboard {
public:
    virtual ~Clipboard() = default;

    // The installed clipboard; null when none is.
    [[nodiscard]] static Clipboard* instance() { return slot.find(); }
    static inline ServiceSlot<Clipboard> slot;

    // Replaces the clipboard's content with `text`.
    virtual void setText(const QString& text) = 0;
    // The clipboard's text; empty when it holds none.
    [[nodiscard]] virtual QString text() const = 0;
};
