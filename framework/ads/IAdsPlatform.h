#pragma once

#include "framework/ads/AdEvents.h"
#include "framework/ads/Param.h"

#include <memory>
#include <string>

namespace AdsPlatform::Runtime {

// One ad network's adapter. Results come back through the report objects, whose raisers carry them to
// the main thread. `param` may be null; the game passes none to the loads and shows.
class IAdsPlatform {
public:
    virtual ~IAdsPlatform() = default;

    // Raises OnInitResult of initEvent with true or false, later.
    virtual void Init(const std::string& id, const std::string& appKey, std::shared_ptr<InitEvent> initEvent,
                      std::shared_ptr<const Param> param) = 0;
    virtual void LoadInterstitialAd(const std::string& placeId, std::shared_ptr<InterstitialLoadEvent> interstitialLoadEvent,
                                    std::shared_ptr<const Param> param) = 0;
    virtual void ShowInterstitialAd(const std::string& placeId, std::shared_ptr<InterstitialPlayEvent> interstitialPlayEvent,
                                    std::shared_ptr<const Param> param) = 0;
    // Raises OnLoadResult with the placement id and the outcome once the load ends.
    virtual void LoadRewardedVideoAd(const std::string& placeId, std::shared_ptr<RewardVideoLoadEvent> rewardVideoLoadEvent,
                                     std::shared_ptr<const Param> param) = 0;
    // Raises OnReward when the viewer has earned the reward and OnClose when the video closes; may raise
    // the other play reports.
    virtual void ShowRewardedVideoAd(const std::string& placeId, std::shared_ptr<RewardVideoPlayEvent> rewardVideoPlayEvent,
                                     std::shared_ptr<const Param> param) = 0;
    // Answers at once whether a video for the placement is loaded.
    virtual bool IsRewardVideoReady(const std::string& placeId) = 0;
    virtual void LoadBannerAd(const std::string& placeId, std::shared_ptr<BannerEvent> bannerEvent,
                              std::shared_ptr<const Param> param) = 0;
    virtual void RemoveBannerAd(const std::string& placeId, std::shared_ptr<const Param> param) = 0;
};

} // namespace AdsPlatform::Runtime

namespace Corvale::Framework::Runtime {
// The framework's ads service speaks the same layer.
using AdsPlatform::Runtime::BannerEvent;
using AdsPlatform::Runtime::IAdsPlatform;
using AdsPlatform::Runtime::InitEvent;
using AdsPlatform::Runtime::InterstitialLoadEvent;
using AdsPlatform::Runtime::InterstitialPlayEvent;
using AdsPlatform::Runtime::Param;
using AdsPlatform::Runtime::RewardVideoLoadEvent;
using AdsPlatform::Runtime::RewardVideoPlayEvent;
} // namespace Corvale::Framework::Runtime
