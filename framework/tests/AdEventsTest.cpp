/*
 * Tests how ad reports reach their subscribers, and how Param stores its values. A raiser such as
 * OnReward runs subscribers before returning when called on the main thread, while a call from a
 * worker waits for the next frame, which the tests advance with StepFrames. Workers are joined
 * before the checks, so their reports have been handed over by then. Handlers write to the test's
 * locals by reference, so those locals must outlive the frames that deliver reports.
 */
#include "framework/ads/AdEvents.h"
#include "framework/ads/Param.h"

#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using namespace AdsPlatform::Runtime;

namespace {

// Where each report ran: the thread and the frame.
struct Seen {
    std::thread::id thread;
    std::int64_t frame = -1;
    std::string placeId;
};

} // namespace

TEST(AdEvents, OnTheMainThreadARaiserCallsBeforeItReturnsAndFromAWorkerOneFrameLater)
{
    Engine::Testing::Harness harness;
    auto play = std::make_shared<RewardVideoPlayEvent>();
    std::vector<Seen> seen;
    play->Reward.Add([&](const std::string& id) {
        seen.push_back({std::this_thread::get_id(), Engine::Time::frameCount(), id});
    });

    play->OnReward("main");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].thread, std::this_thread::get_id());

    // The lambda copies the shared_ptr, and join returns only after OnReward has, so a subscriber
    // call made on the worker itself would already show in seen.
    std::thread worker([play] { play->OnReward("worker"); });
    worker.join();
    EXPECT_EQ(seen.size(), 1u) << "a worker's report waits for the main thread";
    // Taken before stepping, so the report must run in exactly the next frame: if this reads 10,
    // the subscriber must see 11.
    const std::int64_t frame = Engine::Time::frameCount();
    harness.StepFrames(1);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].placeId, "worker");
    EXPECT_EQ(seen[1].thread, std::this_thread::get_id());
    EXPECT_EQ(seen[1].frame, frame + 1);
    harness.StepFrames(3);
    EXPECT_EQ(seen.size(), 2u) << "raised once";
}

TEST(AdEvents, AReportFromAWorkerKeepsItsObjectAliveUntilRaised)
{
    Engine::Testing::Harness harness;
    int results = 0;
    bool last = false;
    {
        auto load = std::make_shared<RewardVideoLoadEvent>();
        load->LoadResult.Add([&](const std::string&, bool ok) {
            ++results;
            last = ok;
        });
        // The thread's copy of load goes when the worker ends and the local one at the closing
        // brace, so delivery in StepFrames depends on the report holding its own reference.
        std::thread worker([load] { load->OnLoadResult("p", true); });
        worker.join();
    } // the only owner left is the report on its way
    harness.StepFrames(1);
    EXPECT_EQ(results, 1);
    EXPECT_TRUE(last);
}

TEST(AdEvents, NoSubscribersIsQuietAndAThrowingSubscriberIsLoggedNotPassedOn)
{
    Engine::Testing::Harness harness;
    auto init = std::make_shared<InitEvent>();
    init->OnInitResult(true); // nothing subscribed: nothing happens
    EXPECT_EQ(harness.Log().Count(Engine::LogLevel::Error), 0u);

    int after = 0;
    // Added first so that it runs before the counter; its throw then keeps the counter at 0 in
    // both raises.
    init->InitResult.Add([](bool) { throw std::runtime_error("handler broke"); });
    init->InitResult.Add([&](bool) { ++after; });
    EXPECT_NO_THROW(init->OnInitResult(true));
    std::thread worker([init] { init->OnInitResult(false); });
    worker.join();
    EXPECT_NO_THROW(harness.StepFrames(1));
    EXPECT_EQ(after, 0) << "the throw ends that raise";
    // One error from the direct raise and one from the worker's, delivered during StepFrames.
    EXPECT_EQ(harness.Log().Count(Engine::LogLevel::Error), 2u);
    EXPECT_TRUE(harness.Log().Contains("handler broke"));
}

TEST(AdEvents, SubscriptionsFromManyThreadsAreNeverLostAndRemovalTakesOne)
{
    Engine::Testing::Harness harness;
    auto close = std::make_shared<RewardVideoPlayEvent>();
    std::atomic<int> calls{0};
    std::vector<int> ids(64);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 8; ++i) {
                // Each thread fills its own eight slots (t = 7, i = 7 gives 63), so ids needs no
                // lock; calls is atomic because raises can overlap.
                ids[t * 8 + i] = close->Close.Add([&](const std::string&) { ++calls; });
                close->Close.Raise("while subscribing");
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(close->Close.Count(), 64u);
    close->Close.Remove(ids[5]);
    // Removing the same id again must take nothing else: 64 - 1 leaves 63.
    close->Close.Remove(ids[5]);
    // How many calls the overlapping raises made depends on timing, so counting restarts here.
    calls = 0;
    close->OnClose("p");
    EXPECT_EQ(calls.load(), 63);
}

TEST(AdEvents, EveryRaiserRaisesItsOwnEvent)
{
    Engine::Testing::Harness harness;
    std::vector<std::string> order;
    // The returned handler keeps a reference to order and a copy of the pointer, so name must
    // outlive the event, as a string literal does.
    auto mark = [&](const char* name) { return [&order, name](const std::string&) { order.push_back(name); }; };
    auto play = std::make_shared<RewardVideoPlayEvent>();
    play->PlayStart.Add(mark("PlayStart"));
    play->PlayEnd.Add(mark("PlayEnd"));
    play->PlayFail.Add(mark("PlayFail"));
    play->PlayClick.Add(mark("PlayClick"));
    play->Close.Add(mark("Close"));
    play->Reward.Add(mark("Reward"));
    // Raised in another order than subscribed and compared as a whole list, so a swapped, missing
    // or doubled event fails the test.
    play->OnPlay("p");
    play->OnPlayClick("p");
    play->OnReward("p");
    play->OnPlayEnd("p");
    play->OnClose("p");
    play->OnPlayFail("p");
    EXPECT_EQ(order, (std::vector<std::string>{"PlayStart", "PlayClick", "Reward", "PlayEnd", "Close", "PlayFail"}));

    order.clear();
    auto inter = std::make_shared<InterstitialPlayEvent>();
    inter->AdShow.Add(mark("AdShow"));
    inter->AdFailedToShow.Add(mark("AdFailedToShow"));
    inter->AdClose.Add(mark("AdClose"));
    inter->AdClick.Add(mark("AdClick"));
    inter->AdStartPlayingVideo.Add(mark("AdStartPlayingVideo"));
    inter->AdEndPlayingVideo.Add(mark("AdEndPlayingVideo"));
    inter->AdFailedToPlayVideo.Add(mark("AdFailedToPlayVideo"));
    inter->OnAdShow("p");
    inter->OnAdFailedToShow("p");
    inter->OnAdStartPlayingVideo("p");
    inter->OnAdClick("p");
    inter->OnAdClose("p");
    inter->OnAdFailedToPlayVideo("p");
    inter->OnAdEndPlayingVideo("p");
    EXPECT_EQ(order,
              (std::vector<std::string>{"AdShow", "AdFailedToShow", "AdStartPlayingVideo", "AdClick", "AdClose",
                                        "AdFailedToPlayVideo", "AdEndPlayingVideo"}));

    order.clear();
    auto banner = std::make_shared<BannerEvent>();
    banner->AutoRefresh.Add(mark("AutoRefresh"));
    banner->AutoRefreshFailed.Add(mark("AutoRefreshFailed"));
    banner->Click.Add(mark("Click"));
    banner->Impress.Add(mark("Impress"));
    banner->Close.Add(mark("Close"));
    // LoadResult also passes a bool, so mark does not fit here.
    banner->LoadResult.Add([&](const std::string&, bool ok) { order.push_back(ok ? "Loaded" : "NotLoaded"); });
    banner->OnAutoRefresh("p");
    banner->OnAutoRefreshFailed("p");
    banner->OnClick("p");
    banner->OnImpress("p");
    banner->OnLoadResult("p", false);
    banner->OnClose("p");
    EXPECT_EQ(order, (std::vector<std::string>{"AutoRefresh", "AutoRefreshFailed", "Click", "Impress", "NotLoaded", "Close"}));

    auto interLoad = std::make_shared<InterstitialLoadEvent>();
    bool loaded = false;
    interLoad->LoadResult.Add([&](const std::string&, bool ok) { loaded = ok; });
    interLoad->OnLoadResult("p", true);
    EXPECT_TRUE(loaded);
}

TEST(AdParam, MissingKeysReadAsDefaultsAndAKeyIsSetOnce)
{
    Engine::LogCapture log;
    Param param;
    EXPECT_FALSE(param.GetPara<bool>("missing"));
    EXPECT_EQ(param.GetPara<int>("missing"), 0);
    EXPECT_EQ(param.GetPara<std::string>("missing"), "");
    EXPECT_FALSE(param.Exist("missing"));
    // A failed TryGetPara still writes: the old text is replaced by the type's default.
    std::string text = "left";
    EXPECT_FALSE(param.TryGetPara("missing", text));
    EXPECT_EQ(text, "");

    EXPECT_TRUE(param.SetPara("setLogDebug", true));
    EXPECT_FALSE(param.SetPara("setLogDebug", false));
    EXPECT_TRUE(param.GetPara<bool>("setLogDebug")) << "the first value stays";
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1u);
    // A stored value of another type throws; the default is for missing keys and empty values.
    EXPECT_THROW(param.GetPara<std::string>("setLogDebug"), std::bad_any_cast);

    // An empty std::any still occupies the key, so Exist is true and the read succeeds with the
    // default.
    EXPECT_TRUE(param.SetPara("empty", std::any{}));
    EXPECT_TRUE(param.TryGetPara("empty", text));
    EXPECT_EQ(text, "");
    EXPECT_TRUE(param.Exist("empty"));
}
