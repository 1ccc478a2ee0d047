/*
 * Draws a run of text through a Qt Quick text item and measures it. Most state lives in the item's
 * properties: setters write them, and the measuring methods read the finished layout back. Font
 * size and fixed line height both go through applyScale, which needs m_fontSize, m_lineSpacing and
 * m_scaleCap to be up to date before it is called.
 */
#include "Label.h"

#include "QuickPrimitives.h"
#include "TextScale.h"

#include <QFont>
#include <QFontMetricsF>
#include <QQuickItem>

#include <algorithm>
#include <cmath>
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
    // Only the bounded text is kept, so a later change of kind cannot bring back what was cut
    // here.
    m_text = ServerText::shown(t, m_kind);
    item()->setProperty("text", m_text);
    notifyBoundsChanged();
}

void Label::setServerKind(ServerText::Kind kind)
{
    m_kind = kind;
    setMaxLines(ServerText::maxLines(kind));
    // Text set before the kind was known has to be bounded again under the new one.
    if (!m_text.isEmpty())
        setText(m_text);
}

void Label::setMaxLines(int n)
{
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
    applyScale(shownScale());
}

double Label::shownScale() const
{
    return std::min(TextScale::factor(), m_scaleCap);
}

void Label::growNoTallerThan(double height)
{
    const double shown = textHeight();
    // Rounded down to hundredths so that rounding adds no height: at scale 1.5, a height of 40 for
    // text 45 tall gives 1.33. The cap is not raised again afterwards.
    if (shown <= height || shownScale() == TextScale::Min)
        return;
    // Text height is about proportional to the font size; a line is never cut below the designed size.
    m_scaleCap = std::max(TextScale::Min, std::floor(shownScale() * height / shown * 100) / 100);
    applyScale(shownScale());
    notifyBoundsChanged();
}

void Label::applyScale(double scale) const
{
    QFont font = item()->property("font").value<QFont>();
    // Qt refuses pixel sizes below 1.
    font.setPixelSize(std::max(1, int(std::lround(m_fontSize * scale))));
    item()->setProperty("font", font);
    // The extra spacing is not scaled: size 20 at scale 1.5 with spacing 4 gives 20 * 1.5 * 1.3 +
    // 4 = 43.
    if (m_lineSpacing)
        item()->setProperty("lineHeight", m_fontSize * scale * 1.3 + *m_lineSpacing);
}

// Lays the text out a second time at the smallest scale and then restores it, because wrapping can
// change the number of lines and a plain product would miss that.
double Label::scaleGrowth() const
{
    const double scale = shownScale();
    if (scale == TextScale::Min || m_text.isEmpty())
        return 0;
    const double scaled = textHeight();
    applyScale(TextScale::Min);
    const double designed = textHeight();
    applyScale(scale);
    return std::max(0.0, scaled - designed);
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
    // Must be stored before applyScale runs, which writes a line height only when a spacing is
    // set.
    m_lineSpacing = px;
    item()->setProperty("lineHeightMode", 1 /* Text.FixedHeight */);
    applyScale(shownScale());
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
    // The item's box, which a wrap or elide width can make wider than the text itself.
    return QRectF(0, 0, item()->width(), item()->height());
}
