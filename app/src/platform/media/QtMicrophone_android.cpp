#include "QtMicrophone.h"

#include <QtCore/private/qandroidextras_p.h>

// RECORD_AUDIO is a runtime permission (also declared in the manifest): the
// first press asks, and recording works from the press after the user agrees.
bool QtMicrophone::hasAccess()
{
    const auto kind = QtAndroidPrivate::PermissionType::Microphone;
    if (QtAndroidPrivate::checkPermission(kind).result() == QtAndroidPrivate::PermissionResult::Authorized)
        return true;
    (void)QtAndroidPrivate::requestPermission(kind);
    return false;
}
