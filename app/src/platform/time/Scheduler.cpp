/*
 * Keeps the process-wide scheduler pointer, which it does not own. A scheduler must be installed
 * before instance() is used.
 */
#include "Scheduler.h"

namespace {
Scheduler* g_scheduler = nullptr;
}

Scheduler* Scheduler::instance()
{
    Q_ASSERT_X(g_scheduler, "Scheduler", "no scheduler installed");
    return g_scheduler;
}

void Scheduler::setInstance(Scheduler* s)
{
    g_scheduler = s;
}
