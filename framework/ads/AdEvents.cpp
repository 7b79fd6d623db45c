/*
 * Runs ad report handlers on the main thread and logs any exception they throw instead of letting
 * it escape.
 */
#include "framework/ads/AdEvents.h"

#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"

#include <exception>

namespace AdsPlatform::Runtime::Detail {

namespace {

void Guarded(const std::function<void()>& raise)
{
    try {
        raise();
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("unhandled error in an ad report's handler: ") + e.what());
    } catch (...) {
        Engine::Log::Error("unhandled error in an ad report's handler");
    }
}

} // namespace

void RunOnMainThread(std::function<void()> raise)
{
    Engine::Scheduler* scheduler = Engine::Scheduler::Current();
    // On the main thread, or when there is no scheduler, the handler runs before this returns;
    // otherwise it is queued.
    if (scheduler && !scheduler->IsMainThread()) {
        scheduler->Post([raise = std::move(raise)] { Guarded(raise); });
        return;
    }
    Guarded(raise);
}

} // namespace AdsPlatform::Runtime::Detail
