/*
 * Sends a back-key event that lives on the stack, so handlers must suppress it during the emit.
 */
#include "FakeApplication.h"

bool FakeApplication::pressBack()
{
    BackKeyEvent event;
    emit backKey(&event);
    return event.isSuppressed();
}
