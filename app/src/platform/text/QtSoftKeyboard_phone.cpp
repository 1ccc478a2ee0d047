#include "QtSoftKeyboard.h"

// Phones type on the soft keyboard the system opens for a focused entry.
bool QtSoftKeyboard::typesOnHardware() const
{
    return false;
}
