#pragma once

#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "framework/ads/IAdsPlatform.h"
#include "framework/core/CorvaleFrameworkComponent.h"

#include <memory>
#include <string>

namespace Corvale::Framework::Runtime {

// The framework's rewarded-video facade over an ad platform handed to it by Init. Before Init every
// request is refused with an error (and reports failure where it can). While a show waits for its load,
// it is the one pending request: a new show replaces it, so a reward can never arrive twice for stacked
// requests.
class AdsComponent final : public Engine::ComponentOf<AdsComponent, CorvaleFrameworkComponent> {
public:
    AdsComponent() = default;
    AdsComponent(const AdsComponent& other) : Engine::ComponentOf<AdsComponent, CorvaleFrameworkComponent>(other) {}

    void Init(std::shared_ptr<IAdsPlatform> adsPlatform);
    IAdsPlatform* AdsPlatform() const { return m_AdsPlatform.get(); }

    Engine::Task<> Launcher() override;

    // False when refused (no platform yet).
    bool LoadRewardVideo(const std::string& placeId, std::shared_ptr<RewardVideoLoadEvent> loadEvent);
    bool IsRewardVideoReady(const std::string& placeId);
    // Shows the video, loading it first when it is not ready; a null load event gets a new one.
    bool ShowRewardVideo(const std::string& placeId, std::shared_ptr<RewardVideoPlayEvent> playEvent,
                         std::shared_ptr<RewardVideoLoadEvent> loadEvent = nullptr);

    bool HasPendingShow() const { return pending_.loadEvent != nullptr; }

    std::string TypeName() const override { return "AdsComponent"; }

private:
    struct Pending {
        std::shared_ptr<RewardVideoLoadEvent> loadEvent;
        int handlerId = 0;
    };
    bool Refused(const char* operation) const;
    void DropPending();

    std::shared_ptr<IAdsPlatform> m_AdsPlatform;
    Pending pending_;
};

} // namespace Corvale::Framework::Runtime
