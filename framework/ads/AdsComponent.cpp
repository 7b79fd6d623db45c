/*
 * Guards each request behind Refused and turns a show into either an immediate play or a load with
 * a handler waiting on the load event. When that load succeeds, the handler clears the pending
 * record and calls ShowRewardVideo again, which checks readiness anew. DropPending undoes the
 * wait.
 */
#include "framework/ads/AdsComponent.h"

#include "engine/core/Log.h"

namespace Corvale::Framework::Runtime {

void AdsComponent::Init(std::shared_ptr<IAdsPlatform> adsPlatform)
{
    // A show still waiting belongs to the previous platform, so it is unhooked before the switch.
    DropPending();
    m_AdsPlatform = std::move(adsPlatform);
}

Engine::Task<> AdsComponent::Launcher()
{
    co_return;
}

bool AdsComponent::Refused(const char* operation) const
{
    if (m_AdsPlatform) return false;
    Engine::Log::Error(std::string("广告平台未初始化，无法") + operation);
    return true;
}

void AdsComponent::DropPending()
{
    if (pending_.loadEvent) pending_.loadEvent->LoadResult.Remove(pending_.handlerId);
    pending_ = {};
}

bool AdsComponent::LoadRewardVideo(const std::string& placeId, std::shared_ptr<RewardVideoLoadEvent> loadEvent)
{
    if (Refused("加载激励视频")) {
        if (loadEvent) loadEvent->OnLoadResult(placeId, false);
        return false;
    }
    m_AdsPlatform->LoadRewardedVideoAd(placeId, std::move(loadEvent), nullptr);
    return true;
}

bool AdsComponent::IsRewardVideoReady(const std::string& placeId)
{
    if (Refused("查询激励视频")) return false;
    return m_AdsPlatform->IsRewardVideoReady(placeId);
}

bool AdsComponent::ShowRewardVideo(const std::string& placeId, std::shared_ptr<RewardVideoPlayEvent> playEvent,
                                   std::shared_ptr<RewardVideoLoadEvent> loadEvent)
{
    if (Refused("播放激励视频")) {
        if (playEvent) playEvent->PlayFail.Raise(placeId);
        return false;
    }
    if (m_AdsPlatform->IsRewardVideoReady(placeId)) {
        m_AdsPlatform->ShowRewardedVideoAd(placeId, std::move(playEvent), nullptr);
        return true;
    }
    Engine::Log::Info("广告没有准备好，开始加载");
    // Without this, two shows sharing one load event would leave two handlers on it.
    DropPending();
    if (!loadEvent) loadEvent = std::make_shared<RewardVideoLoadEvent>();
    pending_.loadEvent = loadEvent;
    // A failed load leaves the request waiting, so a later successful load on the same event shows it.
    pending_.handlerId =
        loadEvent->LoadResult.Add([self = Engine::Ref<AdsComponent>(this), playEvent,
                                   weak = std::weak_ptr(loadEvent)](const std::string& loadedPlaceId, bool success) {
            AdsComponent* facade = self.Get();
            if (!success || !facade) return;
            // Locked before DropPending, which may release the last other reference. The handler
            // holds only a weak one, since an event owning a handler that owns the event would
            // never be freed.
            std::shared_ptr<RewardVideoLoadEvent> event = weak.lock();
            facade->DropPending();
            facade->ShowRewardVideo(loadedPlaceId, playEvent, event);
        });
    // Loads last, so a result reported inside this call already finds the handler and the pending
    // record.
    LoadRewardVideo(placeId, loadEvent);
    return true;
}

} // namespace Corvale::Framework::Runtime
