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

// Logs the warning the first time `method` is reported, when reporting is on.
void ReportOnce(const char* method, const std::string& warning)
{
    // The prefix is no part of the key, so a name given to both Reached and NotBuiltYet logs once.
    if (!reporting) return;
    {
        // The lock covers just the set, so logging runs outside it.
        std::lock_guard<std::mutex> guard(Lock());
        if (!Reported().insert(method).second) return;
    }
    Engine::Log::Warning(warning);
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
    ReportOnce(method, std::string(kWarningPrefix) + method + " (no real service is installed; nothing happens)");
}

void StandIn::NotBuiltYet(const char* method)
{
    if (!reporting) return;
    ReportOnce(method, std::string(kNotBuiltPrefix) + method + " (a labelled stand-in or nothing stands for it)");
}

void StandIn::ResetReported()
{
    std::lock_guard<std::mutex> guard(Lock());
    Reported().clear();
}

} // namespace Halvek::Logic
