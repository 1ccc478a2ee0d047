#pragma once

#include <QByteArray>
#include <QString>

class QImage;

// Demo pictures drawn with QPainter at seeding time and stored as JPEG: portraits,
// patient avatars and illustrations for messages, questions and posts.
class DemoPictures {
public:
    static QByteArray portrait(const QString& name, int hue);
    static QByteArray avatar(const QString& name, int hue);
    static QByteArray illustration(const QString& caption, int variant);

private:
    static QByteArray jpeg(const QImage& image);
};
