#include "QtNativeTextField.h"

#include <QQuickItem>

bool QtNativeTextField::hasSoftKeyboard()
{
    return true;
}
