#pragma once

#include "display/Node.h"

#include <QString>

class Label;
class TextEntry;

// A post's title row: the caption, a one-line entry and its hint, shown
// while the entry is empty, under a dividing line. The entry keeps to the
// server's bound on titles (PostFieldLimits::TITLE), as the title rows of
// the blog and video forms do.
class TitleField : public Node {
    Q_OBJECT
public:
    static inline const QString CAPTION = QStringLiteral("标题");
    static constexpr double HEIGHT = 112;

    TitleField(double width, const QString& hint, Node* parent = nullptr);

    [[nodiscard]] QString text() const;
    void setText(const QString& text);

    TextEntry* titleTxt = nullptr;
    Label* titleHint = nullptr;
};
