#pragma once

#include "Node.h"

#include <QColor>
#include <QPointer>

class QKeyEvent;
class QQuickItem;
class TouchArea;

// A plain-text entry drawn in the scene, for the fields of forms: it moves,
// scrolls, fades and is clipped with its parent like any node. One line, or
// several that wrap at its width and make it grow with its text. What it shows
// is the text as typed, never markup; it is never masked (passwords belong in
// the floating NativeTextField). A click gives it the keys at once.
class TextEntry : public Node {
    Q_OBJECT
public:
    enum class Lines { Single, Multi };
    // Digits: a whole number; Amount: digits with at most one decimal point and two decimals (a fee).
    enum class Content { Any, Digits, Amount };
    // What Enter does in a several-line entry: break the line, or submit (Shift+Enter
    // and Ctrl+Enter then break it), as chats do on a hardware keyboard.
    enum class Enter { BreaksLine, Submits };

    TextEntry(Lines lines, double width, double fontSize, Node* parent = nullptr);

    [[nodiscard]] Lines lines() const { return m_lines; }
    [[nodiscard]] QString text() const;
    // Replaces the text, kept to the content and maximum length.
    void setText(const QString& text);
    void setPlaceholder(const QString& text);
    [[nodiscard]] QString placeholder() const;
    // Keeps to the content: the soft keyboard offers digits (and the point for an amount);
    // a key or paste that would leave other text is refused whole, the text stays as it was.
    // A text already there or given by setText keeps what fits of it.
    void setContent(Content content);
    [[nodiscard]] Content content() const { return m_content; }
    // Keeps the text to `n` characters; 0 lifts the limit. Shortens a longer text at once.
    void setMaxLength(int n);
    [[nodiscard]] int maxLength() const { return m_maxLength; }
    // A one-line entry always submits on Enter.
    void setEnter(Enter enter);
    [[nodiscard]] Enter enter() const { return m_enter; }
    void setWidth(double width);
    void setFontSize(double px);
    void setColor(const QColor& color);
    void setPlaceholderColor(const QColor& color);

    // Gives the entry the keys. Does nothing while it is hidden or released.
    void focus();
    // Gives the entry the keys the moment `area` is pressed, as a press on the entry
    // itself does: keys typed right after the press go here, however late the release
    // comes. Takes over the area's onPress.
    void focusOnPressOf(TouchArea* area);
    // Takes the keys away, if it has them.
    void clearFocus();
    [[nodiscard]] bool hasFocus() const;
    // The text cursor in the entry's own units.
    [[nodiscard]] QRectF cursorRect() const;

    // Returns the item that takes the keys.
    [[nodiscard]] QQuickItem* focusItem() const { return m_input; }
    QRectF localBounds() const override;

signals:
    // The text differs from what it was, by typing or by setText().
    void textChanged(const QString& text);
    // A multi-line entry grew or shrank with its text (new height in its own units).
    void heightChanged(double height);
    void focusIn();
    // The text cursor moved (typing, a tap, the arrow keys).
    void cursorMoved();
    void focusOut();
    // Enter was pressed in a one-line entry, or in a several-line one that submits on it.
    void submitted();
    // Typing or a paste went past maxLength() and what did not fit was left out.
    void limitReached();

protected:
    void onRemoved() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void onInputTextChanged();
    void onInputFocusChanged();
    void onHeightChanged();

private:
    [[nodiscard]] QString fitted(const QString& text, int* cursor) const;
    // Whether `text` is of this entry's content.
    [[nodiscard]] bool accepts(const QString& text) const;
    // What of a given text is of this entry's content: other characters dropped, an
    // amount's second point and third decimal on.
    [[nodiscard]] QString sanitized(const QString& text) const;
    // Handles Enter in a several-line entry that submits on it; false for other keys.
    bool takeEnter(const QKeyEvent& key);

    QPointer<QQuickItem> m_input;
    QPointer<QQuickItem> m_placeholder;
    Lines m_lines;
    Content m_content = Content::Any;
    Enter m_enter = Enter::BreaksLine;
    // A plain Enter passed on to the input to break the line.
    bool m_breakingLine = false;
    int m_maxLength = 0;
    QString m_lastText;
    double m_lastHeight = 0;
    bool m_hadFocus = false;
    bool m_fitting = false;
};
