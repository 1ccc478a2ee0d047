#pragma once

#include "display/Node.h"
#include "display/TextEntry.h"

#include <QColor>
#include <QList>
#include <QQuickItem> // TextEntry.h reads its item through a QPointer
#include <QString>

#include <functional>
#include <initializer_list>
#include <utility>

class Label;
class Rect;
class TouchArea;

// The card of a post window: captioned rows from top to bottom (text
// entries, or any content such as a picture row) and a row of buttons at the
// bottom. A multi-line entry grows with its text and the rows below move
// down with it. Its entries form one Tab order.
class PostForm : public Node {
    Q_OBJECT
public:
    static constexpr double WIDTH = 660;
    static constexpr double CAPTION_W = 130;
    static constexpr double CONTENT_W = WIDTH - CAPTION_W - 2 * 30;
    static constexpr double BUTTON_H = 90;

    struct Button {
        QString caption;
        QColor fill;
        QColor textColor;
        std::function<void()> onTap;
    };

    explicit PostForm(Node* parent = nullptr);

    // Adds a row with a text entry; `minHeight` is the least height of a
    // multi-line entry's box. `maxLength` keeps the text to what the server takes.
    TextEntry* addEntry(const QString& caption, const QString& placeholder, TextEntry::Lines lines, int maxLength,
                        double minHeight = 0);
    // Adds the title row: a one-line entry held to the server's bound on titles.
    TextEntry* addTitle(const QString& placeholder);
    // Adds a row holding `content` (re-parented to the form), as tall as `content`.
    void addRow(const QString& caption, Node* content);
    // Adds the bottom row of buttons, side by side in the order given.
    QList<TouchArea*> addButtons(std::initializer_list<Button> buttons);

    // The text entries in the order they were added.
    [[nodiscard]] const QList<TextEntry*>& entries() const { return m_entries; }

    // Checks the texts in order; the first one that holds nothing but
    // blanks has its toast shown. Returns whether all hold something.
    [[nodiscard]] static bool allFilled(std::initializer_list<std::pair<QString, QString>> textAndToast);

private:
    struct Row {
        Label* caption;
        Node* content;
        Rect* line;
        double minHeight;
    };
    void appendRow(Label* caption, Node* content, double minHeight);
    void layoutRows();

    Rect* m_face;
    QList<Row> m_rows;
    QList<TextEntry*> m_entries;
    Node* m_buttons = nullptr;
};
