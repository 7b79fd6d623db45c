#pragma once

#include "framework/ads/IAdsPlatform.h"

#include <memory>
#include <string>

namespace Engine {
class AdSimulator;
}

namespace Halvek {

// The desktop's ad networks: both adapter names run on the engine's ad simulator, which the
// composition root installs. Its initialisation and load results arrive on a worker thread and its play
// reports on the main thread; the report objects carry every one of them to the main thread. Without
// an installed simulator (a service nobody wired) every init reports failure, logged once.
class SimulatedAdsPlatform : public AdsPlatform::Runtime::IAdsPlatform {
public:
    static void InstallSimulator(Engine::AdSimulator* simulator);

    void Init(const std::string& id, const std::string& appKey, std::shared_ptr<AdsPlatform::Runtime::InitEvent> initEvent,
              std::shared_ptr<const AdsPlatform::Runtime::Param> param) override;
    void LoadInterstitialAd(const std::string& placeId,
                            std::shared_ptr<AdsPlatform::Runtime::InterstitialLoadEvent> interstitialLoadEvent,
                            std::shared_ptr<const AdsPlatform::Runtime::Param> param) override;
    void ShowInterstitialAd(const std::string& placeId,
                            std::shared_ptr<AdsPlatform::Runtime::InterstitialPlayEvent> interstitialPlayEvent,
                            std::shared_ptr<const AdsPlatform::Runtime::Param> param) override;
    void LoadRewardedVideoAd(const std::string& placeId,
                             std::shared_ptr<AdsPlatform::Runtime::RewardVideoLoadEvent> rewardVideoLoadEvent,
                             std::shared_ptr<const AdsPlatform::Runtime::Param> param) override;
    void ShowRewardedVideoAd(const std::string& placeId,
                             std::shared_ptr<AdsPlatform::Runtime::RewardVideoPlayEvent> rewardVideoPlayEvent,
                             std::shared_ptr<const AdsPlatform::Runtime::Param> param) override;
    bool IsRewardVideoReady(const std::string& placeId) override;
    void LoadBannerAd(const std::string& placeId, std::shared_ptr<AdsPlatform::Runtime::BannerEvent> bannerEvent,
                      std::shared_ptr<const AdsPlatform::Runtime::Param> param) override;
    void RemoveBannerAd(const std::string& placeId, std::shared_ptr<const AdsPlatform::Runtime::Param> param) override;

protected:
    explicit SimulatedAdsPlatform(std::string name) : name_(std::move(name)) {}

private:
    std::string name_;
};

class TapAdPlatform final : public SimulatedAdsPlatform {
public:
    TapAdPlatform() : SimulatedAdsPlatform("TapAdPlatform") {}
};

class AnyThinkPlatform final : public SimulatedAdsPlatform {
public:
    AnyThinkPlatform() : SimulatedAdsPlatform("AnyThinkPlatform") {}
};

// The adapter of a network by its AdName; null for a name without one.
std::shared_ptr<AdsPlatform::Runtime::IAdsPlatform> MakeAdsPlatform(const std::string& adName);

} // namespace Halvek
