#pragma once

#include "Clipboard.h"

// The clipboard of the application's system, through QClipboard.
class QtClipboard : public Clipboard {
public:
    void setText(const QString& text) override;
    [[nodiscard]] QString text() const override;
};
