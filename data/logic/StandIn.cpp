#include "data/logic/StandIn.h"

#include "engine/core/Log.h"

#include <atomic>
#include <mutex>
#include <set>
#include <string>

namespace Halvek::Logic {

namespace {

std::atomic<bool> reporting{false};

std::mutex& Lock()
{
    static std::mutex lock;
    return lock;
}

std::set<std::string>& Reported()
{
    static std::set<std::string> reported;
    return reported;
}

} // namespace

void StandIn::SetReporting(bool on)
{
    reporting = on;
}

bool StandIn::Reporting()
{
    return reporting;
}

void StandIn::Reached(const char* method)
{
    if (!reporting) return;
    {
        std::lock_guard<std::mutex> guard(Lock());
        if (!Reported().insert(method).second) return;
    }
    Engine::Log::Warning(std::string(kWarningPrefix) + method + " (no real service is installed; nothing happens)");
}

void StandIn::ResetReported()
{
    std::lock_guard<std::mutex> guard(Lock());
    Reported().clear();
}

} // namespace Halvek::Logic
