/*
 * Wraps a Qt Quick text item, driving it through its named properties and reading sizes back from
 * its layout. Each text passes through ServerText for the label's kind before the item sees it.
 */
#include "Label.h"

#include "QuickPrimitives.h"

#include <QFont>
#include <QFontMetricsF>
#include <QQuickItem>

#include <limits>

Label::Label(const QString& text, double fontSize, const QColor& color, Node* parent)
    : Node(QuickPrimitives::text(), parent), m_fontSize(fontSize)
{
    setFontSize(fontSize);
    setColor(color);
    setText(text);
}

void Label::setText(const QString& t)
{
    // Only the cut text is kept, so switching to a looser kind later cannot bring back what was
    // dropped.
    m_text = ServerText::shown(t, m_kind);
    item()->setProperty("text", m_text);
    notifyBoundsChanged();
}

void Label::setServerKind(ServerText::Kind kind)
{
    m_kind = kind;
    setMaxLines(ServerText::maxLines(kind));
    if (!m_text.isEmpty())
        setText(m_text);
}

void Label::setMaxLines(int n)
{
    // The item has no "unlimited" value of its own, so 0 becomes the largest int.
    item()->setProperty("maximumLineCount", n > 0 ? n : std::numeric_limits<int>::max());
    if (n > 0)
        item()->setProperty("elide", 2 /* Text.ElideRight */);
    notifyBoundsChanged();
}

bool Label::isTruncated() const
{
    return item()->property("truncated").toBool();
}

void Label::setFontSize(double px)
{
    m_fontSize = px;
    QFont font = item()->property("font").value<QFont>();
    // QFont accepts only pixel sizes above zero: 27.6 becomes 28, and 0.3 rounds to 0 and is
    // raised to 1.
    font.setPixelSize(std::max(1, int(std::lround(px))));
    item()->setProperty("font", font);
}

void Label::setColor(const QColor& c)
{
    item()->setProperty("color", c);
}

void Label::setBold(bool b)
{
    QFont font = item()->property("font").value<QFont>();
    font.setBold(b);
    item()->setProperty("font", font);
}

void Label::setWrapWidth(double w)
{
    if (w > 0) {
        item()->setProperty("wrapMode", 4 /* Text.Wrap */);
        item()->setWidth(w);
    } else {
        item()->setProperty("wrapMode", 0);
        // Gives up the fixed width, so the item follows its text again.
        item()->resetWidth();
    }
}

void Label::setElideWidth(double w)
{
    item()->setProperty("elide", 2 /* Text.ElideRight */);
    item()->setWidth(w);
}

void Label::setAlign(Align a)
{
    m_align = a;
    const int flag = a == Align::Left ? Qt::AlignLeft : a == Align::Center ? Qt::AlignHCenter : Qt::AlignRight;
    item()->setProperty("horizontalAlignment", flag);
}

void Label::setLineSpacing(double px)
{
    item()->setProperty("lineHeightMode", 1 /* Text.FixedHeight */);
    // Computed once from the current font size: 28 with 4 extra gives 28 × 1.3 + 4 = 40.4. A later
    // setFontSize() does not update it, so set the size first.
    item()->setProperty("lineHeight", m_fontSize * 1.3 + px);
}

double Label::lineHeight() const
{
    if (item()->property("lineHeightMode").toInt() == 1 /* Text.FixedHeight */)
        return item()->property("lineHeight").toDouble();
    return QFontMetricsF(item()->property("font").value<QFont>()).lineSpacing();
}

double Label::textWidth() const
{
    return item()->property("contentWidth").toDouble();
}

double Label::textHeight() const
{
    return item()->property("contentHeight").toDouble();
}

QRectF Label::localBounds() const
{
    // This is the item's box: with a wrap or elide width set it is that wide even around shorter
    // text, unlike textWidth().
    return QRectF(0, 0, item()->width(), item()->height());
}
