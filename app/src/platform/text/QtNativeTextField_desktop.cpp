#include "QtNativeTextField.h"

#include <QQuickItem>

// Desktops type on a hardware keyboard: focus alone stands for an open keyboard.
bool QtNativeTextField::hasSoftKeyboard()
{
    return false;
}
