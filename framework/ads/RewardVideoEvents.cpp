/*
 * Raises a load result directly on the main thread or without a scheduler, and otherwise posts it
 * with a copy of the placement id.
 */
#include "framework/ads/RewardVideoEvents.h"

#include "engine/core/Scheduler.h"

namespace Corvale::Framework::Runtime {

void RewardVideoLoadEvent::OnLoadResult(const std::string& placeId, bool result)
{
    Engine::Scheduler* scheduler = Engine::Scheduler::Current();
    if (scheduler && !scheduler->IsMainThread()) {
        scheduler->Post([this, placeId, result] { LoadResult.Raise(placeId, result); });
        return;
    }
    LoadResult.Raise(placeId, result);
}

} // namespace Corvale::Framework::Runtime
