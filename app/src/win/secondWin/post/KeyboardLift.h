#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class Node;
class TextEntry;

// Keeps the focused entry of a form above the soft keyboard: while the
// keyboard covers the entry, the scrolled content moves up by what is
// covered (and a margin); when the keyboard closes it moves back by the
// same amount. Belongs to the content (a QObject child) and ends with it.
class KeyboardLift : public QObject {
    Q_OBJECT
public:
    static constexpr double MARGIN_PX = 16;

    KeyboardLift(Node* content, const QList<TextEntry*>& entries);

    // How far the content stands lifted, in its parent's units.
    [[nodiscard]] double lifted() const { return m_lifted; }

private:
    void follow();
    [[nodiscard]] TextEntry* focused() const;

    QPointer<Node> m_content;
    QList<QPointer<TextEntry>> m_entries;
    double m_lifted = 0;
};
