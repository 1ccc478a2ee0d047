/*
 * Turns the input method's state into one cached height. Both of its signals lead to update(),
 * which emits only when the rounded value differs.
 */
#include "QtSoftKeyboard.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QRectF>

#include <cmath>

QtSoftKeyboard::QtSoftKeyboard(QObject* parent) : SoftKeyboard(parent)
{
    // The input method comes from the application object, which must exist by now.
    QInputMethod* im = QGuiApplication::inputMethod();
    connect(im, &QInputMethod::keyboardRectangleChanged, this, &QtSoftKeyboard::update);
    connect(im, &QInputMethod::visibleChanged, this, &QtSoftKeyboard::update);
    // Picks up a keyboard that is already open.
    update();
}

int QtSoftKeyboard::heightPx() const
{
    return m_height;
}

void QtSoftKeyboard::update()
{
    const QInputMethod* im = QGuiApplication::inputMethod();
    const int height = im->isVisible() ? int(std::lround(im->keyboardRectangle().height())) : 0;
    if (height == m_height)
        return;
    // Stored before the signal, so a slot calling heightPx() reads the new value.
    m_height = height;
    emit heightChanged(height);
}
