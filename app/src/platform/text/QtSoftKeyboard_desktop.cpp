#include "QtSoftKeyboard.h"

// Desktops type on a hardware keyboard.
bool QtSoftKeyboard::typesOnHardware() const
{
    return true;
}
