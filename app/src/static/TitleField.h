#pragma once

#include "display/Node.h"

class Label;
class TextEntry;

// A post's title row: the caption, a one-line entry and its hint, shown
// while the entry is empty, under a dividing line. The entry keeps to the
// server's bound on titles.
class TitleField : public Node {
    Q_OBJECT
public:
    static constexpr int MAX_CHARS = 100;
    static constexpr double HEIGHT = 112;

    TitleField(double width, const QString& hint, Node* parent = nullptr);

    [[nodiscard]] QString text() const;
    void setText(const QString& text);

    TextEntry* titleTxt = nullptr;
    Label* titleHint = nullptr;
};
