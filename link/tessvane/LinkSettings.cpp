#include "link/tessvane/LinkSettings.h"

#include <atomic>

namespace tessvane {

namespace {
std::atomic<CLinkSettings*> g_settings{nullptr};
}

void SetLinkSettings(CLinkSettings* settings)
{
    g_settings = settings;
}
CLinkSettings* GetLinkSettings()
{
    return g_settings;
}

} // namespace tessvane
