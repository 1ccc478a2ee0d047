#include "QtMicrophone.h"

// A desktop grants every program its audio inputs.
bool QtMicrophone::hasAccess()
{
    return true;
}
