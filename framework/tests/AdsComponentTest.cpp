/*
 * Tests when AdsComponent shows a rewarded video at once and when it loads one first, against a
 * platform faked in memory. A show on an unready placement starts a load and stays pending until
 * the load event reports success, at which point the component shows the ad once. The fake does
 * not report load results by itself: the test calls OnLoadResult in its place. No frames are
 * stepped, since reports made on the test's own thread arrive before the call returns.
 */
#include "framework/ads/AdsComponent.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace Corvale::Framework::Runtime;

namespace {

// Scripted readiness; loads are kept so the test reports their outcomes.
class FakeAdsPlatform final : public IAdsPlatform {
public:
    bool ready = false;
    int loads = 0;
    int shows = 0;
    std::shared_ptr<RewardVideoLoadEvent> lastLoadEvent;

    void Init(const std::string&, const std::string&, std::shared_ptr<InitEvent>, std::shared_ptr<const Param>) override {}
    void LoadInterstitialAd(const std::string&, std::shared_ptr<InterstitialLoadEvent>, std::shared_ptr<const Param>) override {}
    void ShowInterstitialAd(const std::string&, std::shared_ptr<InterstitialPlayEvent>, std::shared_ptr<const Param>) override {}
    void LoadRewardedVideoAd(const std::string&, std::shared_ptr<RewardVideoLoadEvent> e, std::shared_ptr<const Param>) override
    {
        ++loads;
        // Kept so the test can report on the event of a show that was given no load event of its
        // own.
        lastLoadEvent = std::move(e);
    }
    void ShowRewardedVideoAd(const std::string& placeId, std::shared_ptr<RewardVideoPlayEvent> e,
                             std::shared_ptr<const Param>) override
    {
        ++shows;
        // Both are raised inside the call, so a test can check the reward as soon as the show
        // returns.
        e->Reward.Raise(placeId);
        e->Close.Raise(placeId);
    }
    bool IsRewardVideoReady(const std::string&) override { return ready; }
    void LoadBannerAd(const std::string&, std::shared_ptr<BannerEvent>, std::shared_ptr<const Param>) override {}
    void RemoveBannerAd(const std::string&, std::shared_ptr<const Param>) override {}
};

struct Rewards {
    std::shared_ptr<RewardVideoPlayEvent> play = std::make_shared<RewardVideoPlayEvent>();
    int rewards = 0;
    int fails = 0;
    Rewards()
    {
        // The handlers capture this, so a Rewards must stay where it was built for as long as play
        // may raise.
        play->Reward.Add([this](const std::string&) { ++rewards; });
        play->PlayFail.Add([this](const std::string&) { ++fails; });
    }
};

} // namespace

TEST(AdsComponent, RefusesEveryRequestBeforeInit)
{
    Engine::LogCapture log;
    AdsComponent ads;
    Rewards r;
    EXPECT_FALSE(ads.ShowRewardVideo("p", r.play));
    EXPECT_FALSE(ads.IsRewardVideoReady("p"));
    auto load = std::make_shared<RewardVideoLoadEvent>();
    // Starts true so that the false from the refused load is visible.
    bool reported = true;
    load->LoadResult.Add([&](const std::string&, bool ok) { reported = ok; });
    EXPECT_FALSE(ads.LoadRewardVideo("p", load));
    EXPECT_FALSE(reported);
    EXPECT_EQ(r.fails, 1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 3u);
}

TEST(AdsComponent, AReadyPlacementShowsWithoutLoading)
{
    Engine::LogCapture log;
    auto platform = std::make_shared<FakeAdsPlatform>();
    platform->ready = true;
    AdsComponent ads;
    ads.Init(platform);
    Rewards r;
    EXPECT_TRUE(ads.ShowRewardVideo("p", r.play));
    EXPECT_EQ(platform->loads, 0);
    EXPECT_EQ(r.rewards, 1);
    EXPECT_FALSE(log.Contains("广告没有准备好，开始加载"));
}

TEST(AdsComponent, AFailedLoadThenASuccessfulOneShowsOnce)
{
    Engine::LogCapture log;
    auto platform = std::make_shared<FakeAdsPlatform>();
    AdsComponent ads;
    ads.Init(platform);
    Rewards r;
    auto load = std::make_shared<RewardVideoLoadEvent>();
    ads.ShowRewardVideo("p", r.play, load);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "广告没有准备好，开始加载"));
    EXPECT_EQ(platform->lastLoadEvent, load);
    load->OnLoadResult("p", false);
    EXPECT_EQ(r.rewards, 0);
    EXPECT_TRUE(ads.HasPendingShow());

    platform->ready = true;
    load->OnLoadResult("p", true);
    EXPECT_EQ(r.rewards, 1);
    // A repeated success finds no pending show, so the count stays at 1.
    load->OnLoadResult("p", true);
    EXPECT_EQ(r.rewards, 1);
    EXPECT_FALSE(ads.HasPendingShow());
}

TEST(AdsComponent, RepeatedShowsAfterFailedLoadsKeepOnePendingHandler)
{
    auto platform = std::make_shared<FakeAdsPlatform>();
    AdsComponent ads;
    ads.Init(platform);
    Rewards r;
    auto load = std::make_shared<RewardVideoLoadEvent>();
    for (int i = 0; i < 3; ++i) {
        ads.ShowRewardVideo("p", r.play, load);
        // The show stays pending after a failure, so the next pass must not stack another handler
        // on the same event.
        load->OnLoadResult("p", false);
    }
    ads.ShowRewardVideo("p", r.play); // a fresh load event replaces the pending one
    EXPECT_EQ(load->LoadResult.Count(), 0u);
    platform->ready = true;
    // This is the event from the fourth show; the three loop passes plus that one make 4 loads.
    platform->lastLoadEvent->OnLoadResult("p", true);
    // The replaced event no longer triggers a show, which keeps shows at 1.
    load->OnLoadResult("p", true);
    EXPECT_EQ(r.rewards, 1);
    EXPECT_EQ(platform->shows, 1);
    EXPECT_EQ(platform->loads, 4);
}
