#pragma once

#include "display/Node.h"

class Label;

// The one row an empty list shows: a line of text at the top of its content.
// It has no interaction.
class TextPromptCell : public Node {
    Q_OBJECT
public:
    static constexpr double HEIGHT = 100;

    explicit TextPromptCell(const QString& str, Node* parent = nullptr);

    Label* txtPrompt;

    [[nodiscard]] QRectF localBounds() const override;

protected:
    void onRemoved() override;
};
