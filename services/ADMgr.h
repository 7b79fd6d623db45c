#pragma once

#include "data/logic/GeneralInfo.h"
#include "framework/singleton/MonoSingleton.h"

#include <functional>
#include <optional>
#include <string>

namespace Halvek::Mgr {

// The game's only door to advertising: it starts the ad runtime when the hub opens and shows rewarded
// videos whose reward the caller grants. Which network, the loading, the retries and the preloading are
// the runtime's (CorvaleMultiAdRuntime).
class ADMgr final : public Corvale::Framework::Runtime::MonoSingleton<ADMgr> {
public:
    using Callback = std::function<void(const std::string&)>;

    // Loads (and logs) the market's ad configuration, keeps the runtime across scene loads and starts
    // its initialisation.
    void InitAds();

    // Shows a rewarded video: success("") when the viewer earned the reward, fail("fail") when no video
    // can be had (at once when no network is ready, or later once every placement and network failed to
    // load). Nothing when a video fails to play or is closed before its reward. A request is answered
    // at most once.
    void ShowRewardVedio(Callback success, Callback fail);
    // Interstitials have no use in the game: nothing happens.
    void ShowInterAd(Callback successAction, Callback failAction);
    // The runtime preloads by itself: nothing happens.
    void LoadRewardVideo();

    // How every screen of the game asks for a rewarded video.
    struct RewardedAdCall {
        // What a paid-out ad is counted as (GeneralInfo.SetAdRecord, and the analytics); none: not counted.
        std::optional<Logic::AdType> record;
        // The developer's free-ad switch grants at once, without an ad or a record; every caller but the
        // wheel-slot unlock takes it. It works only in a developer build.
        bool freeAdShortcut = true;
    };
    // Grants at once when the free-ad switch applies. Otherwise shows a rewarded video; its reward runs
    // `grant` on the main thread and counts the ad, and its failure shows the tip "广告播放失败，请重试！"
    // and asks for a reload. `grant` runs at most once: a request is answered once.
    static void WatchRewardedAd(RewardedAdCall call, std::function<void()> grant);

    static constexpr const char* kFailTip = "广告播放失败，请重试！";

    // Whether the free-ad switch applies now: a developer build with GeneralInfo.HasFreeAd set.
    static bool FreeAdApplies();

    std::string TypeName() const override { return "ADMgr"; }
};

} // namespace Halvek::Mgr
