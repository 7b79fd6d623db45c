#pragma once

#include "framework/ads/RewardVideoEvents.h"

#include <memory>
#include <string>

namespace Corvale::Framework::Runtime {

// The ad layer as the framework sees it: one implementation per ad runtime (the simulated one on the
// desktop, fakes in tests). `param` is the platform's own extra argument; the facade passes null.
class IAdsPlatform {
public:
    virtual ~IAdsPlatform() = default;

    virtual void Init(const std::string& id, const std::string& appKey, InitEvent* initEvent, const void* param) = 0;
    virtual void LoadInterstitialAd(const std::string& placeId, InterstitialLoadEvent* interstitialLoadEvent,
                                    const void* param) = 0;
    virtual void ShowInterstitialAd(const std::string& placeId, InterstitialPlayEvent* interstitialPlayEvent,
                                    const void* param) = 0;
    virtual void LoadRewardedVideoAd(const std::string& placeId, std::shared_ptr<RewardVideoLoadEvent> rewardVideoLoadEvent,
                                     const void* param) = 0;
    virtual void ShowRewardedVideoAd(const std::string& placeId, std::shared_ptr<RewardVideoPlayEvent> rewardVideoPlayEvent,
                                     const void* param) = 0;
    virtual bool IsRewardVideoReady(const std::string& placeId) = 0;
    virtual void LoadBannerAd(const std::string& placeId, BannerEvent* bannerEvent, const void* param) = 0;
    virtual void RemoveBannerAd(const std::string& placeId, const void* param) = 0;
};

} // namespace Corvale::Framework::Runtime
