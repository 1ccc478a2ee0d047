#include "QtNativeTextField.h"

#include <QQuickItem>

// Phones type on the soft keyboard the system opens for a focused field.
bool QtNativeTextField::hasSoftKeyboard()
{
    return true;
}
