#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <optional>

class Node;
class TextEntry;

// Keeps the focused entry of a form above the soft keyboard: while the
// keyboard covers the entry, the moved node goes up by what is covered (and
// a margin); when the keyboard closes, or the focus goes to an entry it does
// not cover, it comes back by the same amount. Belongs to the moved node (a
// QObject child) and ends with it.
class KeyboardLift : public QObject {
    Q_OBJECT
public:
    static constexpr double MARGIN_PX = 16;

    // `marginUnits`, when given, is the margin in the moved node's parent's
    // units instead of MARGIN_PX screen pixels.
    KeyboardLift(Node* moved, const QList<TextEntry*>& entries, std::optional<double> marginUnits = std::nullopt);

    // How far the node stands lifted, in its parent's units.
    [[nodiscard]] double lifted() const { return m_lifted; }

private:
    void follow();
    [[nodiscard]] TextEntry* focused() const;
    // How far the node must stand lifted for the focused entry, in its parent's units.
    [[nodiscard]] double neededLift() const;

    QPointer<Node> m_moved;
    QList<QPointer<TextEntry>> m_entries;
    std::optional<double> m_marginUnits;
    double m_lifted = 0;
};
