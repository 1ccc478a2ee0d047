#pragma once

#include "Node.h"

#include <QColor>

// Plain text only: server texts are data, never markup.
class Label : public Node {
    Q_OBJECT
public:
    enum class Align { Left, Center, Right };

    explicit Label(const QString& text = {}, double fontSize = 28, const QColor& color = QColor(0x33, 0x33, 0x33),
                   Node* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& t);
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

    // The laid-out text's own size (no box around it).
    double textWidth() const;
    double textHeight() const;
    QRectF localBounds() const override;

private:
    QString m_text;
    double m_fontSize;
    Align m_align = Align::Left;
};
