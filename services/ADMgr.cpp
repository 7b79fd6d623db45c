/*
 * Starts the ad runtime and turns a screen's wish for a rewarded video into at most one answer. A
 * request enters at WatchRewardedAd, which either grants at once or passes two callbacks to
 * ShowRewardVedio; that wraps them in a shared one-shot guard and hands them to the runtime.
 * Answers come back through OnMainThread before they touch game state.
 */
#include "services/ADMgr.h"

#include "data/logic/LogicContext.h"
#include "engine/core/App.h"
#include "engine/core/BuildFlavor.h"
#include "engine/core/GameObject.h"
#include "framework/ads/AdConfig.h"
#include "framework/build/BuildConfiguration.h"
#include "services/CorvaleMultiAdRuntime.h"

#include <memory>
#include <utility>

namespace Halvek::Mgr {

namespace {

// Runs `work` on the main thread: at once when already there.
void OnMainThread(std::function<void()> work)
{
    // Without an app there is no queue to post to, so the work runs on the calling thread.
    if (Engine::App* app = Engine::App::Current()) app->MainQueue().RunOrPost(std::move(work));
    else work();
}

} // namespace

void ADMgr::InitAds()
{
    const auto platform = CorvaleBuild::Runtime::BuildConfiguration::Instance().MarketPlatform;
    (void)Corvale::Framework::Runtime::AdConfig::Instance(platform); // loaded and logged; nothing reads it
    CorvaleMultiAdRuntime* runtime = CorvaleMultiAdRuntime::Instance();
    if (!runtime) {
        Engine::Log::Warning("ads not started: no app is running");
        return;
    }
    // Only a root object is marked to survive scene loads; one with a parent is left as it is.
    if (Engine::GameObject* object = runtime->GetGameObject(); object && !object->Parent())
        Engine::GameObject::DontDestroyOnLoad(object);
    runtime->InitAd();
}

void ADMgr::ShowRewardVedio(Callback success, Callback fail)
{
    // The two actions share one answer: whichever comes first is the only one.
    struct Answer {
        Callback success, fail;
        bool given = false;
    };
    // Shared by both closures, so they see the same flag, and it outlives this call.
    auto answer = std::make_shared<Answer>(Answer{std::move(success), std::move(fail)});
    auto rewardAc = [answer] {
        // The flag is set before the callback runs. If the reward comes first, given goes from
        // false to true and success("") runs; a later load failure reads true and returns.
        if (std::exchange(answer->given, true)) return;
        if (answer->success) answer->success("");
    };
    auto loadFailAc = [answer] {
        if (std::exchange(answer->given, true)) return;
        if (answer->fail) answer->fail("fail");
    };
    CorvaleMultiAdRuntime* runtime = CorvaleMultiAdRuntime::Instance();
    if (!runtime) {
        // This runs fail before ShowRewardVedio returns, so a caller must be ready for its answer
        // inside the call.
        loadFailAc();
        return;
    }
    runtime->ShowAds(std::move(rewardAc), std::move(loadFailAc), nullptr);
}

void ADMgr::ShowInterAd(Callback, Callback) {}

void ADMgr::LoadRewardVideo() {}

bool ADMgr::FreeAdApplies()
{
    // Outside a developer build the first test decides, and GeneralInfo is not consulted.
    return Engine::Build::IsDeveloper() && Logic::GeneralInfo::Instance().HasFreeAd;
}

void ADMgr::WatchRewardedAd(RewardedAdCall call, std::function<void()> grant)
{
    if (call.freeAdShortcut && FreeAdApplies()) {
        if (grant) grant();
        return;
    }
    ADMgr* ads = Instance();
    // Neither grant nor the failure tip runs on this path.
    if (!ads) {
        Engine::Log::Warning("rewarded video refused: no app is running");
        return;
    }
    ads->ShowRewardVedio(
        [call, grant](const std::string&) {
        // Both values are captured by copy, because the reward can arrive long after
        // WatchRewardedAd has returned.
        OnMainThread([call, grant] {
            if (grant) grant();
            if (call.record) Logic::GeneralInfo::Instance().SetAdRecord(*call.record, 1);
        });
        },
        [](const std::string&) {
        OnMainThread([] {
            Logic::LogicContext::ShowTip(kFailTip);
            if (ADMgr* again = Instance()) again->LoadRewardVideo();
        });
    });
}

} // namespace Halvek::Mgr
