#pragma once

#include "Node.h"
#include "ServerText.h"

#include <QColor>

#include <limits>
#include <optional>

// Plain text only: server texts are data, never markup.
class Label : public Node {
    Q_OBJECT
public:
    enum class Align { Left, Center, Right };

    explicit Label(const QString& text = {}, double fontSize = 28, const QColor& color = QColor(0x33, 0x33, 0x33),
                   Node* parent = nullptr);

    // The text as shown: cut to the bound of the label's kind.
    QString text() const { return m_text; }
    void setText(const QString& t);
    // A label that shows server texts says of which kind; from then on every
    // text is bounded before layout, and its lines too (see ServerText).
    void setServerKind(ServerText::Kind kind);
    // Lays out at most n lines, the last one elided; 0: any number.
    void setMaxLines(int n);
    // Whether the layout left text out (lines or width).
    bool isTruncated() const;
    // The size as designed; it is shown times the text scale.
    void setFontSize(double px);
    double fontSize() const { return m_fontSize; }
    void setColor(const QColor& c);
    void setBold(bool b);
    // A wrap width of 0 lays the text out on one line.
    void setWrapWidth(double w);
    // Cuts one-line text that is longer than w with an ellipsis.
    void setElideWidth(double w);
    void setAlign(Align a);
    Align align() const { return m_align; }
    void setLineSpacing(double px);
    // How much taller the text is laid out at the text scale than as designed
    // (0 at scale 1): what a row holding it has to grow by.
    double scaleGrowth() const;
    // For a bar that elides rather than grows: the text scales only as far as it
    // stays within `height` (and never below its designed size).
    void growNoTallerThan(double height);
    // Height of one line as laid out.
    double lineHeight() const;

    // The laid-out text's own size (no box around it).
    double textWidth() const;
    double textHeight() const;
    QRectF localBounds() const override;

private:
    void applyScale(double scale) const;
    [[nodiscard]] double shownScale() const;

    QString m_text;
    std::optional<double> m_lineSpacing;
    double m_scaleCap = std::numeric_limits<double>::max();
    double m_fontSize;
    Align m_align = Align::Left;
    ServerText::Kind m_kind = ServerText::Kind::Local;
};
