/*
 * Forwards analytics calls unchanged to one process-wide service; while none is set, each call
 * only reports its own name to StandIn and returns.
 */
#include "data/mgr/TapAnalytics.h"

#include "data/logic/StandIn.h"
#include "engine/platform/Analytics.h"

#include <atomic>

namespace Halvek {

namespace {
// Not owned: whoever installs the service keeps it alive while calls may use it.
std::atomic<Engine::Analytics*> g_service{nullptr};
}

void TapAnalytics::SetService(Engine::Analytics* service)
{
    g_service = service;
}

void TapAnalytics::InitAnalytics(const std::string& clientId, const std::string& userId, const std::string& channel)
{
    // Loaded once, so the null check and the call use the same pointer even if SetService runs in
    // between.
    Engine::Analytics* service = g_service.load();
    if (!service) {
        Logic::StandIn::Reached("TapAnalytics::InitAnalytics");
        return;
    }
    service->Init(clientId, userId, channel);
}

void TapAnalytics::UploadEvent(const std::string& eventName, const std::string& key, const std::string& value)
{
    Engine::Analytics* service = g_service.load();
    if (!service) {
        Logic::StandIn::Reached("TapAnalytics::UploadEvent");
        return;
    }
    service->UploadEvent(eventName, key, value);
}

} // namespace Halvek
