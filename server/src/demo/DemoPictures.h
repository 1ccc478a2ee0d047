#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

class QImage;

// Demo pictures drawn with QPainter at seeding time and stored as JPEG: portraits,
// patient avatars and illustrations for messages, questions and posts.
class DemoPictures {
public:
    static QByteArray portrait(const QString& name, int hue);
    static QByteArray avatar(const QString& name, int hue);
    // Landscape 480 x 360 unless another size is asked for.
    static QByteArray illustration(const QString& caption, int variant, QSize size = QSize(480, 360));

private:
    static QByteArray jpeg(const QImage& image);
};
