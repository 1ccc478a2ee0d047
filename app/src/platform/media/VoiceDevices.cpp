/*
 * Holds the installed VoiceDevices pointer without owning it; setInstance() must come before
 * instance().
 */
#include "VoiceDevices.h"

namespace {
VoiceDevices* g_devices = nullptr;
} // namespace

VoiceDevices* VoiceDevices::instance()
{
    Q_ASSERT_X(g_devices, "VoiceDevices", "no voice devices installed");
    return g_devices;
}

void VoiceDevices::setInstance(VoiceDevices* d)
{
    g_devices = d;
}
