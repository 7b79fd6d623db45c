/*
 * Lets a test play the ad networks by hand and decide when each of their answers arrives. AdRig
 * puts the scene settings, the remote URL and the adapter factory into the runtime's process-wide
 * slots, then fetches the runtime and fixes its random seed and clock. A show goes from the
 * runtime to a FakeNetwork, which notes the call and pushes its answer onto the shared queue;
 * running an answer calls back into the runtime, which may push more. Request collects what the
 * caller heard. One rig may exist at a time, and its destructor empties the slots again.
 */
#pragma once

// A headless app with the setting service, the ad runtime unlocked as after the login, and scripted
// fake networks behind its adapter factory. The fakes answer later, like a real SDK: every answer waits
// in one queue until the test runs it (Step, Settle).

#include "engine/core/GameObject.h"
#include "engine/io/Preferences.h"
#include "engine/testing/Harness.h"
#include "framework/core/CoreMain.h"
#include "framework/setting/SettingComponent.h"
#include "services/CorvaleMultiAdRuntime.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace AdTest {

using AdsPlatform::Runtime::BannerEvent;
using AdsPlatform::Runtime::InitEvent;
using AdsPlatform::Runtime::InterstitialLoadEvent;
using AdsPlatform::Runtime::InterstitialPlayEvent;
using AdsPlatform::Runtime::Param;
using AdsPlatform::Runtime::RewardVideoLoadEvent;
using AdsPlatform::Runtime::RewardVideoPlayEvent;
using CorvaleMultiAd::SingleAdConfig;
using Halvek::AdFailMode;
using Halvek::AdInitMode;
using Halvek::CorvaleMultiAdRuntime;

using Answers = std::deque<std::function<void()>>;

// Watched answers with a reward and then a close, ClosedEarly with the close alone, and
// PlayFailure with a play failure before the show call returns.
enum class Outcome { Watched, ClosedEarly, PlayFailure };

// An id becomes ready when the answer of a filled load runs, not when the load is asked for, and
// stops being ready when it is shown. The queue is held by reference and has to outlive the fake.
class FakeNetwork : public AdsPlatform::Runtime::IAdsPlatform {
public:
    FakeNetwork(std::string name, Answers& answers) : name_(std::move(name)), answers_(answers) {}

    // Scripting: the init result, and per id the fills of the next loads (unscripted loads fill).
    bool initOk = true;
    std::map<std::string, std::deque<bool>> fills;
    // Read at the moment of the show, so a change made later does not affect a close that is
    // already queued.
    Outcome outcome = Outcome::Watched;

    // What the runtime asked.
    int inits = 0;
    std::string appId, appKey;
    std::shared_ptr<const Param> initParam;
    std::vector<std::string> loads, shows;

    void Init(const std::string& id, const std::string& key, std::shared_ptr<InitEvent> initEvent,
              std::shared_ptr<const Param> param) override
    {
        ++inits;
        appId = id;
        appKey = key;
        initParam = param;
        // The result is copied now, so changing initOk afterwards leaves this answer as it is; the
        // captured event stays alive until the answer has run.
        answers_.push_back([initEvent, ok = initOk] { initEvent->OnInitResult(ok); });
    }
    void LoadRewardedVideoAd(const std::string& placeId, std::shared_ptr<RewardVideoLoadEvent> event,
                             std::shared_ptr<const Param>) override
    {
        loads.push_back(placeId);
        bool fill = true;
        // The fill is settled when the load is asked for, so scripts are used up in the order of
        // the loads. With fills of {false, true} for an id, its first load gets nothing, the
        // second fills, and so does the third, as the script is empty by then.
        if (auto it = fills.find(placeId); it != fills.end() && !it->second.empty()) {
            fill = it->second.front();
            it->second.pop_front();
        }
        answers_.push_back([this, event, placeId, fill] {
            // Marked ready before the event, so a runtime that checks or shows the video from
            // inside the callback finds it.
            if (fill) ready_.insert(placeId);
            event->OnLoadResult(placeId, fill);
        });
    }
    void ShowRewardedVideoAd(const std::string& placeId, std::shared_ptr<RewardVideoPlayEvent> event,
                             std::shared_ptr<const Param>) override
    {
        shows.push_back(placeId);
        // The erase comes first and uses up the loaded video even when the outcome is PlayFailure.
        // A second show of the same id without a new load therefore fails too.
        if (ready_.erase(placeId) == 0 || outcome == Outcome::PlayFailure) {
            event->OnPlayFail(placeId);
            return;
        }
        event->OnPlay(placeId);
        answers_.push_back([event, placeId, watched = outcome == Outcome::Watched] {
            // Reward before close: the runtime hears of the reward while the show is still open.
            if (watched) event->OnReward(placeId);
            event->OnClose(placeId);
        });
    }
    bool IsRewardVideoReady(const std::string& placeId) override { return ready_.count(placeId) > 0; }
    void LoadInterstitialAd(const std::string&, std::shared_ptr<InterstitialLoadEvent>, std::shared_ptr<const Param>) override {}
    void ShowInterstitialAd(const std::string&, std::shared_ptr<InterstitialPlayEvent>, std::shared_ptr<const Param>) override {}
    void LoadBannerAd(const std::string&, std::shared_ptr<BannerEvent>, std::shared_ptr<const Param>) override {}
    void RemoveBannerAd(const std::string&, std::shared_ptr<const Param>) override {}

private:
    std::string name_;
    Answers& answers_;
    std::set<std::string> ready_;
};

inline SingleAdConfig Record(const std::string& name, int rate, const std::string& rewardId = "a",
                             std::map<std::string, std::string> extra = {})
{
    SingleAdConfig record;
    record.AdName = name;
    record.Rate = rate;
    record.RewardVideoId = rewardId;
    record.ExtraConfig = std::move(extra);
    return record;
}

inline CorvaleMultiAdRuntime::SceneSettings Scene(std::vector<SingleAdConfig> records, AdInitMode init = AdInitMode::OpenMode,
                                                  AdFailMode fail = AdFailMode::NextRewardId)
{
    CorvaleMultiAdRuntime::SceneSettings scene;
    scene.InitMode = init;
    scene.FailMode = fail;
    scene.AdConfig = CorvaleMultiAd::CorvaleAdConfig{std::move(records)};
    return scene;
}

// What one show request heard.
struct Request {
    int rewards = 0;
    int fails = 0;
};

struct AdRig {
    explicit AdRig(const CorvaleMultiAdRuntime::SceneSettings& scene, bool fakes = true, const std::string& remoteUrl = "")
    {
        // Catches a rig built while another one, or a runtime left by an earlier test, is still
        // there.
        EXPECT_FALSE(CorvaleMultiAdRuntime::HasInstance()) << "one rig at a time: the runtime is one per process";
        setting = Engine::GameObject::Create("Setting")->AddComponent<Corvale::Framework::Runtime::SettingComponent>();
        setting->Init(&prefs);
        Corvale::Framework::Runtime::CoreMain::Setting = setting;
        CorvaleMultiAdRuntime::SetSceneSettings(scene);
        CorvaleMultiAdRuntime::SetRemoteUrl(remoteUrl);
        if (fakes) {
            CorvaleMultiAdRuntime::SetAdapterFactory(
                [this](const std::string& name) -> std::shared_ptr<AdsPlatform::Runtime::IAdsPlatform> {
                    // Counted before the name is checked, so requests for unknown names are
                    // included.
                    ++made;
                    if (name != "TapAdPlatform" && name != "AnyThinkPlatform") return nullptr;
                    // The same fake that Net hands out, so a test can script a network before the
                    // runtime asks for it, and a repeated request gets the same object with its
                    // records kept.
                    auto& network = networks[name];
                    if (!network) network = std::make_shared<FakeNetwork>(name, answers);
                    return network;
                });
        }
        runtime = CorvaleMultiAdRuntime::Instance();
        runtime->SetTapLoginedForTests(true);
        // A fixed seed makes the weighted choice of a network the same in every run.
        runtime->Rng.SetSeed(7);
        runtime->NowSeconds = [] { return std::int64_t{1772366400}; }; // 2026-03-01 12:00 UTC
    }
    // The factory goes first, as its lambda captures this rig. The slots outlive the rig and would
    // otherwise carry its settings into the next test.
    ~AdRig()
    {
        CorvaleMultiAdRuntime::SetAdapterFactory({});
        CorvaleMultiAdRuntime::SetSceneSettings({});
        CorvaleMultiAdRuntime::SetRemoteUrl("");
        CorvaleMultiAdRuntime::SetHttpClient(nullptr);
        Corvale::Framework::Runtime::CoreMain::Reset();
    }

    FakeNetwork& Net(const std::string& name)
    {
        auto& network = networks[name];
        if (!network) network = std::make_shared<FakeNetwork>(name, answers);
        return *network;
    }
    // Runs the oldest waiting answer; false when none waits.
    bool Step()
    {
        if (answers.empty()) return false;
        // Taken off the queue before it runs, because the answer may push new ones or lead to
        // another Step, which must not run it again.
        auto answer = std::move(answers.front());
        answers.pop_front();
        answer();
        return true;
    }
    void Settle()
    {
        // An answer may start another load and so queue a new answer; the limit of 200 turns an
        // endless chain into a failed check.
        for (int i = 0; i < 200 && Step(); ++i) {}
        EXPECT_TRUE(answers.empty()) << "the fakes kept answering";
    }
    Request& Show()
    {
        requests.push_back(std::make_unique<Request>());
        // The callbacks keep this pointer. Each Request has its own allocation, so it stays in
        // place when the vector grows and remains valid as long as the rig.
        Request* r = requests.back().get();
        runtime->ShowAds([r] { ++r->rewards; }, [r] { ++r->fails; });
        return *r;
    }
    std::string Current() const { return runtime->GetCurrentAdPlatformName().value_or("(none)"); }
    std::vector<std::string> ValidNames() const
    {
        std::vector<std::string> names;
        for (const auto& record : runtime->ValidConfigs()) names.push_back(record.AdName);
        return names;
    }
    bool Logged(const std::string& text) const { return harness.Log().Contains(text); }
    int LogCount(const std::string& text) const
    {
        int n = 0;
        // Counts the lines that contain the text, not its occurrences: a line with two matches
        // adds 1.
        for (const Engine::LogLine& line : harness.Log().Lines()) n += line.text.find(text) != std::string::npos ? 1 : 0;
        return n;
    }
    // A new object loaded from the file, so it shows what was saved and not what is held only in
    // memory.
    Engine::Preferences Stored() const { return Engine::Preferences(prefs.File()); }

    // Mutable because the const helpers below read the log through it. It comes first since prefs
    // takes its path from it.
    mutable Engine::Testing::Harness harness;
    Engine::Preferences prefs{harness.DataDir() / Engine::Preferences::kFileName};
    Corvale::Framework::Runtime::SettingComponent* setting = nullptr;
    CorvaleMultiAdRuntime* runtime = nullptr;
    // Declared before networks, so the fakes, which refer to this queue, are destroyed before it.
    Answers answers;
    std::map<std::string, std::shared_ptr<FakeNetwork>> networks;
    std::vector<std::unique_ptr<Request>> requests;
    int made = 0;
};

} // namespace AdTest
