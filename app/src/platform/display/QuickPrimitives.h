#pragma once

#include <QImage>
#include <QString>

class QQuickItem;
class QQmlEngine;

// Builds Qt Quick's own text, image and rectangle items from C++; the only
// place that holds QML source.
namespace QuickPrimitives {
QQmlEngine* engine();
// Destroys the engine with its components (made with the engine as their
// parent) and pictures; the next item makes a new one. Every item made from
// the engine must be gone by then.
void releaseEngine();
QQuickItem* rectangle();
QQuickItem* text();
QQuickItem* image();
QQuickItem* flipItem();
// A plain-text entry: an item whose `input` is a TextInput (one line) or a
// TextEdit (several, wrapping at the item's width) and whose `placeholder`
// text shows while the input is empty. The item is as tall as its input.
QQuickItem* textEntry(bool multiLine);
// Registers an in-memory image and returns its address for an image item.
QString registerImage(const QImage& image);
void releaseImage(const QString& address);
} // namespace QuickPrimitives
