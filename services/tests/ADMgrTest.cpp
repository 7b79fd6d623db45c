/*
 * Drives the rewarded-ad entry points of ADMgr through the ad runtime and its desktop adapter down
 * to an ad simulator. Each test builds an Ads, which puts its own setting service, tip channel,
 * player record and simulator into process-wide slots and takes them out again when it ends. A
 * request then travels from ADMgr to the simulator, and Settle steps frames and waits for the
 * worker until the answer has come back. The checks read the grant callback's count, the per-type
 * record, the tips sent and the simulator's own counters.
 */
#include "services/ADMgr.h"

#include "data/logic/GeneralInfo.h"
#include "data/logic/UIChannel.h"
#include "engine/core/BuildFlavor.h"
#include "engine/core/GameObject.h"
#include "engine/io/Preferences.h"
#include "engine/platform/AdSimulator.h"
#include "engine/testing/Harness.h"
#include "engine/tests/servers/TestServers.h"
#include "engine/thread/WorkerPool.h"
#include "framework/core/CoreMain.h"
#include "framework/setting/SettingComponent.h"
#include "services/AdPlatforms.h"
#include "services/CorvaleMultiAdRuntime.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

using Corvale::Framework::Runtime::CoreMain;
using Corvale::Framework::Runtime::SettingComponent;
using Halvek::CorvaleMultiAdRuntime;
using Halvek::Logic::AdType;
using Halvek::Logic::GeneralInfo;
using Halvek::Mgr::ADMgr;

namespace {

// The tips the screens send.
class TipChannel final : public Halvek::Logic::UIChannel {
public:
    void Send(const std::string& key, std::any payload) override
    {
        // Other keys are dropped, and the pointer form of any_cast gives null for a payload that
        // is no string instead of throwing.
        if (key != "TipPanelShowTip") return;
        if (const auto* text = std::any_cast<std::string>(&payload)) tips.push_back(*text);
    }
    std::vector<std::string> tips;
};

// A headless app with the setting service, the desktop's ad networks on a simulator, one network of
// two placements, and the player let in by the login.
struct Ads {
    // With startAds false the network is set up but not initialised, so a test can make requests
    // first or change the load delay before the first load.
    explicit Ads(bool startAds = true)
    {
        setting = Engine::GameObject::Create("Setting")->AddComponent<SettingComponent>();
        setting->Init(&prefs);
        CoreMain::Setting = setting;
        Halvek::Logic::UIChannel::Install(&channel);
        GeneralInfo::SetInstance(std::make_shared<GeneralInfo>());
        Halvek::SimulatedAdsPlatform::InstallSimulator(&simulator);
        CorvaleMultiAd::SingleAdConfig network;
        network.AdName = "TapAdPlatform";
        network.Rate = 1;
        network.RewardVideoId = "reward0";
        // Together with RewardVideoId this gives the network its two placements, reward0 and
        // reward1.
        network.ExtraConfig["RewardIDList"] = "reward1";
        CorvaleMultiAdRuntime::SceneSettings scene;
        scene.AdConfig = CorvaleMultiAd::CorvaleAdConfig{{network}};
        CorvaleMultiAdRuntime::SetSceneSettings(scene);
        simulator.SetAdLength(3.0f);
        // The simulator's time advances only with the frames stepped here, so a 3 s video ends
        // inside Settle(3.5f) and is still playing after Settle(1.0f).
        harness.GetApp().AddHook(Engine::FramePhase::Update,
                                 [this](float) { simulator.Update(Engine::Time::unscaledDeltaTime()); });
        if (startAds) Start();
    }
    // The slots hold pointers to the simulator and the channel, which are members; this body runs
    // before any member is destroyed, so the pointers are cleared while their targets still exist.
    ~Ads()
    {
        Halvek::SimulatedAdsPlatform::InstallSimulator(nullptr);
        CorvaleMultiAdRuntime::SetSceneSettings({});
        Halvek::Logic::UIChannel::Install(nullptr);
        GeneralInfo::SetInstance(nullptr);
        CoreMain::Reset();
    }
    void Start()
    {
        CorvaleMultiAdRuntime::Instance()->SetTapLoginedForTests(true);
        ADMgr::Instance()->InitAds();
        Settle();
    }
    // Lets the simulated network answer (worker results arrive on the main thread).
    void Settle(float seconds = 1.0f)
    {
        for (float t = 0; t < seconds; t += 0.1f) {
            harness.StepSeconds(0.1f);
            // Waiting after each step keeps the worker in pace with the frames: whatever it was
            // given in this step is finished before the next one starts.
            workers.WaitIdle();
        }
        // The last worker results may still sit in the main queue, and these frames deliver them.
        harness.StepFrames(2);
    }
    int Recorded(AdType type) const
    {
        // A type that was never counted has no entry, which reads as 0.
        const int* count = GeneralInfo::Instance().AdRecord.Find(type);
        return count ? *count : 0;
    }

    // The order of the members matters: the worker pool is built on this harness's main queue and
    // the simulator on the pool, so they are destroyed in the reverse order, the harness last.
    Engine::Testing::Harness harness;
    Engine::Testing::TempDir dir;
    Engine::Preferences prefs{dir / "prefs.json"};
    SettingComponent* setting = nullptr;
    TipChannel channel;
    Engine::WorkerPool workers{harness.GetApp().MainQueue(), 1};
    Engine::AdSimulator simulator{workers};
};

} // namespace

TEST(ADMgr, BeforeTheAdsStartEveryRequestFailsAtOnceWithTheTip)
{
    Ads ads(false);
    std::vector<std::string> answers;
    ADMgr::Instance()->ShowRewardVedio([&](const std::string& s) { answers.push_back("success:" + s); },
                                       [&](const std::string& s) { answers.push_back("fail:" + s); });
    EXPECT_EQ(answers, (std::vector<std::string>{"fail:fail"})) << "answered before the call returned";

    int granted = 0;
    ADMgr::WatchRewardedAd({AdType::RefreshTalent}, [&] { ++granted; });
    EXPECT_EQ(granted, 0);
    // Two requests have failed by now but one tip is expected; if the direct ShowRewardVedio call
    // sent a tip as well, there would be two.
    EXPECT_EQ(ads.channel.tips, (std::vector<std::string>{ADMgr::kFailTip}));
    EXPECT_EQ(ads.Recorded(AdType::RefreshTalent), 0);
    EXPECT_EQ(ads.simulator.GetCounts().show, 0);
}

TEST(ADMgr, AWatchedAdGrantsOnceAndIsCountedAndAClosedOneGivesNothing)
{
    Ads ads;
    int granted = 0;
    ADMgr::WatchRewardedAd({AdType::ExtraTalent}, [&] { ++granted; });
    ASSERT_TRUE(ads.simulator.Overlay().showing) << "a video was kept loaded: it shows at once";
    EXPECT_EQ(granted, 0);
    // 3.5 s runs past the 3 s video; the reward is due at its end, not when it opens.
    ads.Settle(3.5f);
    EXPECT_FALSE(ads.simulator.Overlay().showing);
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(ads.Recorded(AdType::ExtraTalent), 1);

    // Closed before its end: neither answer, no count, no tip; the next video is loaded again.
    ADMgr::WatchRewardedAd({AdType::ExtraTalent}, [&] { ++granted; });
    ASSERT_TRUE(ads.simulator.Overlay().showing);
    // One second into a 3 s video, so the close comes before the reward is earned. The Settle
    // after it also covers the reload that the next request depends on.
    ads.Settle(1.0f);
    ads.simulator.RequestClose();
    ads.Settle(1.0f);
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(ads.Recorded(AdType::ExtraTalent), 1);
    EXPECT_TRUE(ads.channel.tips.empty());

    ADMgr::WatchRewardedAd({}, [&] { ++granted; }); // a caller that records nothing
    ASSERT_TRUE(ads.simulator.Overlay().showing);
    ads.Settle(3.5f);
    EXPECT_EQ(granted, 2);
    // The grant count went from 1 to 2 while the record stayed at 1: the empty options still pay
    // out but name no type to count.
    EXPECT_EQ(ads.Recorded(AdType::ExtraTalent), 1);
}

TEST(ADMgr, DoubleTapsPayOneRewardPerShownAd)
{
    Ads ads;
    int granted = 0;
    ADMgr::WatchRewardedAd({AdType::RefreshTalent}, [&] { ++granted; });
    ADMgr::WatchRewardedAd({AdType::RefreshTalent}, [&] { ++granted; });
    // Two 3 s videos in a row take 6 s, so 8 s would also bring out a late second reward.
    ads.Settle(8.0f);
    EXPECT_EQ(ads.simulator.GetCounts().show, 2) << "the second tap's video came while the first played";
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(ads.Recorded(AdType::RefreshTalent), 1);
}

TEST(ADMgr, DoubleTapsBeforeAnyVideoIsLoadedPlayOneVideoAndPayOnce)
{
    Ads ads(false);
    // The delay has to be set before InitAds, which sets off the first loads; that is why Ads is
    // built here without starting them.
    ads.simulator.SetDefaultLoadDelay(1.0f);
    CorvaleMultiAdRuntime::Instance()->SetTapLoginedForTests(true);
    ADMgr::Instance()->InitAds();
    // A few frames instead of Settle, so both taps arrive while the 1 s load is still under way.
    ads.harness.StepFrames(3);
    int granted = 0;
    ADMgr::WatchRewardedAd({AdType::RefreshTalent}, [&] { ++granted; });
    ADMgr::WatchRewardedAd({AdType::RefreshTalent}, [&] { ++granted; });
    ads.Settle(8.0f);
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(ads.Recorded(AdType::RefreshTalent), 1);
}

TEST(ADMgr, TheFreeAdSwitchWorksOnlyInADeveloperBuildAndNeverForTheWheelSlots)
{
    struct Case {
        bool developer;
        bool freeAdShortcut;
        bool grantedAtOnce;
    };
    const Case cases[] = {
        {true, true, true},   // the developer's switch: no ad, no count
        {false, true, false}, // a release build ignores a saved switch
        {true, false, false}, // the wheel-slot unlock always shows its ad
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "developer " << c.developer << ", shortcut " << c.freeAdShortcut);
        // A new Ads for each row, so grants, records and the loaded video do not carry over.
        Ads ads;
        Engine::Build::ScopedDeveloper flavour(c.developer);
        GeneralInfo::Instance().HasFreeAd = true;
        int granted = 0;
        // In the second row the saved switch is on but the build is not a developer's: nothing is
        // granted yet, the overlay shows, and after 3.5 s there is one grant and one record. In
        // the first row the grant is there on return, no overlay opens and the record stays 0.
        ADMgr::WatchRewardedAd({AdType::UnlockWheelSlot, c.freeAdShortcut}, [&] { ++granted; });
        EXPECT_EQ(granted, c.grantedAtOnce ? 1 : 0);
        EXPECT_EQ(ads.simulator.Overlay().showing, !c.grantedAtOnce);
        ads.Settle(3.5f);
        EXPECT_EQ(granted, 1);
        EXPECT_EQ(ads.Recorded(AdType::UnlockWheelSlot), c.grantedAtOnce ? 0 : 1);
    }
}

TEST(ADMgr, InterstitialsAndReloadsChangeNothing)
{
    Ads ads;
    // Taken after the constructor has settled, so the preload is already in the count and any
    // further load would show as a difference.
    const auto before = ads.simulator.GetCounts();
    bool called = false;
    ADMgr::Instance()->ShowInterAd([&](const std::string&) { called = true; }, [&](const std::string&) { called = true; });
    ADMgr::Instance()->LoadRewardVideo();
    ads.Settle(1.0f);
    EXPECT_FALSE(called);
    EXPECT_EQ(ads.simulator.GetCounts().load, before.load);
    EXPECT_EQ(ads.simulator.GetCounts().interstitial, 0);
}
