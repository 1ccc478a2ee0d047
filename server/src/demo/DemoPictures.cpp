/*
 * Draws each picture into an in-memory RGB image with QPainter and returns it as JPEG bytes, with
 * no files involved. Colours and shapes follow from the arguments alone, so the same hue or
 * variant repeats the same design.
 */
#include "DemoPictures.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::Literals::StringLiterals;

namespace {

// Sizes are in pixels, not points, so text fits the fixed layouts whatever the screen resolution.
QFont font(int pixelSize, bool bold = false)
{
    QFont f(u"Noto Sans CJK SC"_s);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

// Everything scales with the width of the area; its height is not used. For the portrait's
// 300-wide area at y = 20, the head is centred at y = 134 and the shoulders start at 206 and run
// past the lower edge, which crops them.
void drawPerson(QPainter& painter, const QRectF& area, const QColor& color)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    const double w = area.width();
    painter.drawEllipse(QPointF(area.center().x(), area.top() + w * 0.38), w * 0.18, w * 0.18);
    QPainterPath shoulders;
    shoulders.addRoundedRect(QRectF(area.left() + w * 0.18, area.top() + w * 0.62, w * 0.64, w * 0.5), w * 0.2,
                             w * 0.2);
    painter.drawPath(shoulders);
}

} // namespace

QByteArray DemoPictures::jpeg(const QImage& image)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 85);
    return out;
}

QByteArray DemoPictures::portrait(const QString& name, int hue)
{
    QImage image(300, 300, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 300);
    sky.setColorAt(0, QColor::fromHsv(hue, 60, 250));
    sky.setColorAt(1, QColor::fromHsv(hue, 120, 200));
    painter.fillRect(image.rect(), sky);
    drawPerson(painter, QRectF(0, 20, 300, 300), QColor(255, 255, 255, 235));
    // The white coat's collar marks the doctor.
    painter.setBrush(QColor::fromHsv(hue, 160, 170));
    // The collar has no outline because drawPerson left the painter without a pen.
    painter.drawPolygon(QPolygonF({QPointF(150, 215), QPointF(128, 205), QPointF(150, 260), QPointF(172, 205)}));
    painter.setPen(QColor::fromHsv(hue, 200, 110));
    painter.setFont(font(34, true));
    painter.drawText(QRectF(0, 250, 300, 50), Qt::AlignCenter, name);
    // Painting must be finished before the image is encoded.
    painter.end();
    return jpeg(image);
}

QByteArray DemoPictures::avatar(const QString& name, int hue)
{
    QImage image(160, 160, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(hue, 90, 235));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromHsv(hue, 150, 190));
    painter.drawEllipse(QPointF(80, 80), 70, 70);
    painter.setPen(Qt::white);
    painter.setFont(font(64, true));
    painter.drawText(image.rect(), Qt::AlignCenter, name.left(1));
    painter.end();
    return jpeg(image);
}

QByteArray DemoPictures::illustration(const QString& caption, int variant, QSize size)
{
    const int w = size.width(), h = size.height();
    QImage image(w, h, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Steps of 47 spread neighbouring variants around the colour wheel: variant 10 gives 470 % 360
    // = 110. Variants must not be negative, or the hue would be too.
    const int hue = (variant * 47) % 360;
    QLinearGradient background(0, 0, w, h);
    background.setColorAt(0, QColor::fromHsv(hue, 50, 250));
    background.setColorAt(1, QColor::fromHsv((hue + 40) % 360, 110, 220));
    painter.fillRect(image.rect(), background);

    // A few soft shapes, placed by the variant so pictures differ from one another.
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 5; ++i) {
        // At 480 x 360, variant 2 and i = 1 give seed 33, so the ellipse is centred at (261, 209)
        // with radii 72 and 42. The height must be more than 100, because h - 100 is used as a
        // divisor.
        const int seed = variant * 13 + i * 7;
        painter.setBrush(QColor::fromHsv((hue + i * 30) % 360, 120, 255, 90));
        painter.drawEllipse(QPointF((seed * 37) % w, (seed * 53) % (h - 100) + 20), 30 + (seed % 5) * 14,
                            30 + (seed % 4) * 12);
    }
    // A heart-rate line across the middle.
    const int base = h * 5 / 9;
    QPainterPath pulse(QPointF(20, base));
    for (int x = 20; x <= w - 20; x += 20) {
        // Every seventh point, 140 pixels apart, jumps 80 pixels up; the others alternate 8 pixels
        // around the base. The variant shifts where the beats fall.
        const bool beat = (x / 20 + variant) % 7 == 0;
        pulse.lineTo(x, beat ? base - 80 : base + ((x / 20) % 2 ? -8 : 8));
    }
    painter.setPen(QPen(QColor(220, 40, 60, 200), 4));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(pulse);

    painter.setPen(QColor(30, 45, 60));
    painter.setFont(font(30, true));
    painter.drawText(QRectF(20, h - 90, w - 40, 70), Qt::AlignCenter | Qt::TextWordWrap, caption);
    painter.end();
    return jpeg(image);
}
