/*
 * Gives the process its single event hub, built on the first call.
 */
#include "LiveEvents.h"

LiveEvents& LiveEvents::hub()
{
    static LiveEvents events;
    return events;
}
