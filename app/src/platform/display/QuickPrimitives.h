#pragma once

#include <QImage>
#include <QString>

class QQuickItem;
class QQmlEngine;

// Builds Qt Quick's own text, image and rectangle items from C++; the only
// place that holds QML source.
namespace QuickPrimitives {
QQmlEngine* engine();
QQuickItem* rectangle();
QQuickItem* text();
QQuickItem* image();
QQuickItem* flipItem();
// Registers an in-memory image and returns its address for an image item.
QString registerImage(const QImage& image);
void releaseImage(const QString& address);
} // namespace QuickPrimitives
