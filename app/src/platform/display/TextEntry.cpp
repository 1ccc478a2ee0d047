/*
 * Wraps a QML text input and keeps its text to a content kind and a maximum length. Text set from
 * code is sanitized and cut before it reaches the input, while typed text is checked afterwards in
 * onInputTextChanged(), which writes a corrected text back. Both ways pass through that slot,
 * which alone updates m_lastText and emits textChanged(). Focus, height and cursor changes are
 * passed on as signals until onRemoved() cuts the connections.
 */
#include "TextEntry.h"

#include "QuickPrimitives.h"
#include "TextScale.h"
#include "TouchArea.h"
#include "text/TextFit.h"

#include <QCoreApplication>
#include <QFont>
#include <QKeyEvent>
#include <QQuickItem>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {
const QColor kDefaultColor(0x33, 0x33, 0x33);
const QColor kDefaultPlaceholderColor(0x99, 0x99, 0x99);
} // namespace

TextEntry::TextEntry(Lines lines, double width, double fontSize, Node* parent)
    : Node(QuickPrimitives::textEntry(lines == Lines::Multi), parent), m_lines(lines)
{
    m_input = item()->property("input").value<QQuickItem*>();
    m_placeholder = item()->property("placeholder").value<QQuickItem*>();
    setWidth(width);
    setFontSize(fontSize);
    setColor(kDefaultColor);
    setPlaceholderColor(kDefaultPlaceholderColor);
    // Taken after the width and font are set and before the signals are connected, so building the
    // entry emits no heightChanged().
    m_lastHeight = item()->height();
    connect(m_input, SIGNAL(textChanged()), this, SLOT(onInputTextChanged()));
    connect(m_input, &QQuickItem::activeFocusChanged, this, &TextEntry::onInputFocusChanged);
    connect(item(), &QQuickItem::heightChanged, this, &TextEntry::onHeightChanged);
    connect(m_input, SIGNAL(cursorRectangleChanged()), this, SIGNAL(cursorMoved()));
    if (lines == Lines::Single)
        connect(m_input, SIGNAL(accepted()), this, SIGNAL(submitted()));
}

QString TextEntry::text() const
{
    // Once the input is destroyed, the last accepted text still answers.
    return m_input ? m_input->property("text").toString() : m_lastText;
}

void TextEntry::setText(const QString& text)
{
    if (!m_input)
        return;
    // A text given whole keeps its beginning: what does not fit is cut from the end.
    const QString kept = sanitized(text);
    int end = int(kept.size());
    m_input->setProperty("text", fitted(kept, &end));
}

void TextEntry::setPlaceholder(const QString& text)
{
    m_placeholder->setProperty("text", text);
}

QString TextEntry::placeholder() const
{
    return m_placeholder->property("text").toString();
}

void TextEntry::setContent(Content content)
{
    m_content = content;
    const Qt::InputMethodHints hints = content == Content::Digits   ? Qt::ImhDigitsOnly
                                       : content == Content::Amount ? Qt::ImhFormattedNumbersOnly
                                                                    : Qt::ImhNone;
    m_input->setProperty("inputMethodHints", int(hints));
    // Passes the present text through the new rule: "12a.345" becomes "12.34" as an amount and
    // "12345" as digits. The hints above only shape the soft keyboard and stop no paste or
    // hardware key.
    setText(text());
}

void TextEntry::setMaxLength(int n)
{
    m_maxLength = std::max(0, n);
    setText(text());
}

void TextEntry::setEnter(Enter enter)
{
    // A one-line input reports Enter through its own accepted() signal, so the event filter serves
    // several-line entries only.
    if (m_lines == Lines::Single || enter == m_enter)
        return;
    m_enter = enter;
    if (enter == Enter::Submits)
        m_input->installEventFilter(this);
    else
        m_input->removeEventFilter(this);
}

bool TextEntry::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_input && event->type() == QEvent::KeyPress && takeEnter(static_cast<QKeyEvent&>(*event)))
        return true;
    return Node::eventFilter(watched, event);
}

bool TextEntry::takeEnter(const QKeyEvent& key)
{
    // While m_breakingLine is set, the key is the one sent below, coming through this same filter
    // again; it must pass, or it would be taken as a submit.
    if (m_breakingLine || (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter))
        return false;
    if (!(key.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))) {
        emit submitted();
        return true;
    }
    // The input breaks the line itself (over a selection, with its undo), as for a plain Enter.
    QKeyEvent plain(QEvent::KeyPress, key.key(), key.modifiers() & Qt::KeypadModifier, QStringLiteral("\r"));
    m_breakingLine = true;
    QCoreApplication::sendEvent(m_input, &plain);
    m_breakingLine = false;
    return true;
}

void TextEntry::setWidth(double width)
{
    item()->setWidth(width);
    notifyBoundsChanged();
}

void TextEntry::setFontSize(double px)
{
    QFont font = m_input->property("font").value<QFont>();
    // QFont refuses a pixel size of 0 or less, hence the lower bound of 1. A size of 16 at a
    // factor of 1.3 gives 20.8, rounded to 21.
    font.setPixelSize(std::max(1, int(std::lround(px * TextScale::factor()))));
    m_input->setProperty("font", font);
}

void TextEntry::setColor(const QColor& color)
{
    m_input->setProperty("color", color);
}

void TextEntry::setPlaceholderColor(const QColor& color)
{
    m_placeholder->setProperty("color", color);
}

void TextEntry::focus()
{
    if (!isReleased() && m_input && m_input->isVisible())
        m_input->forceActiveFocus(Qt::OtherFocusReason);
}

void TextEntry::focusOnPressOf(TouchArea* area)
{
    // The area may outlive the entry, so the handler holds a guarded pointer and does nothing once
    // the entry is gone.
    area->onPress = [entry = QPointer<TextEntry>(this)](QPointF) {
        if (entry)
            entry->focus();
    };
}

void TextEntry::clearFocus()
{
    if (m_input && m_input->hasActiveFocus())
        m_input->setFocus(false);
}

bool TextEntry::hasFocus() const
{
    return m_input && m_input->hasActiveFocus();
}

QRectF TextEntry::cursorRect() const
{
    if (!m_input)
        return {};
    // The input reports the rectangle in its own coordinates, which need not be those of the
    // entry's item.
    return m_input->mapRectToItem(item(), m_input->property("cursorRectangle").toRectF());
}

QRectF TextEntry::localBounds() const
{
    return QRectF(0, 0, item()->width(), item()->height());
}

void TextEntry::onRemoved()
{
    // A released entry takes no more keys and tells its window nothing more.
    if (m_input)
        disconnect(m_input, nullptr, this, nullptr);
    disconnect(item(), nullptr, this, nullptr);
    // Comes after the disconnects, so the focus lost here emits no focusOut().
    clearFocus();
    item()->setVisible(false);
}

bool TextEntry::accepts(const QString& text) const
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]*$"));
    // Unfinished amounts such as "", "12." and ".5" must match, or they could not be typed key by
    // key; "1.234" does not.
    static const QRegularExpression amount(QStringLiteral("^[0-9]*(\\.[0-9]{0,2})?$"));
    switch (m_content) {
    case Content::Digits:
        return digits.match(text).hasMatch();
    case Content::Amount:
        return amount.match(text).hasMatch();
    case Content::Any:
        break;
    }
    return true;
}

QString TextEntry::sanitized(const QString& text) const
{
    if (m_content == Content::Any)
        return text;
    QString out;
    qsizetype point = -1;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            // The difference counts the point and the decimals kept so far. In "1.234" it is 1 at
            // the 2, 2 at the 3 and 3 at the 4, which is dropped.
            if (point < 0 || out.size() - point <= 2)
                out += c;
        } else if (c == QLatin1Char('.') && m_content == Content::Amount && point < 0) {
            point = out.size();
            out += c;
        }
    }
    return out;
}

QString TextEntry::fitted(const QString& text, int* cursor) const
{
    return TextFit::cut(text, m_maxLength, cursor);
}

void TextEntry::onInputTextChanged()
{
    // Writing the corrected text below calls this slot again; the flag makes that inner call
    // return at once.
    if (m_fitting || !m_input)
        return;
    const QString typed = m_input->property("text").toString();
    int cursor = m_input->property("cursorPosition").toInt();
    QString kept;
    bool cut = false;
    if (accepts(typed)) {
        kept = fitted(typed, &cursor);
        cut = kept.size() < typed.size();
    } else {
        // Refused whole: the cursor goes back to where it was before the keys.
        kept = m_lastText;
        // With "12" and the cursor after the 1, typing "a" gives "1a2" with the cursor at 2; one
        // extra character puts it back to 1. The clamp covers a paste over a selection, where the
        // lengths can differ either way.
        cursor = int(std::clamp<qsizetype>(cursor - (typed.size() - kept.size()), 0, kept.size()));
    }
    if (kept != typed) {
        m_fitting = true;
        m_input->setProperty("text", kept);
        // Set after the text, since replacing the text moves the cursor.
        m_input->setProperty("cursorPosition", cursor);
        m_fitting = false;
    }
    if (cut)
        emit limitReached();
    // A refused key leaves the text as it was, so no textChanged() follows. A full entry can still
    // have emitted limitReached() above.
    if (kept == m_lastText)
        return;
    // Stored before the signal, so a listener that calls setText() is compared with the current
    // text.
    m_lastText = kept;
    emit textChanged(kept);
}

void TextEntry::onInputFocusChanged()
{
    const bool focused = m_input->hasActiveFocus();
    if (focused == m_hadFocus)
        return;
    // Recorded even when nothing is emitted below, so an entry that lost its focus by leaving the
    // scene reports focusIn() the next time it gets the keys.
    m_hadFocus = focused;
    // Leaving the scene takes the focus too; that is the removal, not the user moving on.
    if (!parentNode() || isReleased())
        return;
    emit focused ? focusIn() : focusOut();
}

void TextEntry::onHeightChanged()
{
    const double height = item()->height();
    if (height == m_lastHeight)
        return;
    m_lastHeight = height;
    // localBounds() reads the item's height, so the bounds are announced as changed before
    // listeners react to the new height.
    notifyBoundsChanged();
    emit heightChanged(height);
}
