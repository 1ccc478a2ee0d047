#pragma once

#include "display/Node.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// Lays dated rows out one under another in the order they come, with a date
// bar opening each run of equal dates: each row and bar goes right under the
// one before, so rows that grew with the text scale push the rest down. The
// first row always opens a run, so every layout starts with a bar.
class DatedRowLayout {
public:
    // Makes the bar for `date` as the last child of `content`.
    using MakeBar = std::function<Node*(const QString& date, Node* content)>;

    DatedRowLayout(Node* content, MakeBar makeBar);

    // Moves `row` to the end of the content at its place, after a new bar when
    // its date differs from the row's before it; the next goes `rowHeight` lower.
    void place(Node* row, const QString& date, double rowHeight);

private:
    Node* m_content;
    MakeBar m_makeBar;
    std::optional<QString> m_runDate;
    double m_bottom = 0;
};

// The children of `parent` that are a `T`, in order.
template <typename T> [[nodiscard]] QList<T*> childrenOfType(const Node* parent)
{
    QList<T*> found;
    for (Node* child : parent->children())
        if (auto* typed = qobject_cast<T*>(child))
            found.append(typed);
    return found;
}
