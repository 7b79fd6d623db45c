/*
 * Forwards ad calls to one simulator shared by the whole process. The adapters hold nothing but a
 * name, used in the warning, so both reach the same simulator. InstallSimulator has to come before
 * the first call that should succeed. Until then initialisation, loading and showing of rewarded
 * videos report failure through their event objects, and readiness is false. Once it is installed,
 * the event objects travel inside the callbacks given to the simulator.
 */
#include "services/AdPlatforms.h"

#include "engine/core/Log.h"
#include "engine/platform/AdSimulator.h"

#include <atomic>
#include <utility>

namespace Halvek {

using AdsPlatform::Runtime::BannerEvent;
using AdsPlatform::Runtime::InitEvent;
using AdsPlatform::Runtime::InterstitialLoadEvent;
using AdsPlatform::Runtime::InterstitialPlayEvent;
using AdsPlatform::Runtime::Param;
using AdsPlatform::Runtime::RewardVideoLoadEvent;
using AdsPlatform::Runtime::RewardVideoPlayEvent;

namespace {

// Not owned: whoever installs a simulator keeps it alive while adapters may still use it, and
// installs null or another one before destroying it.
std::atomic<Engine::AdSimulator*> g_simulator{nullptr};
std::atomic<bool> g_missingLogged{false};

// The simulator, or null with one warning per process (until one is installed).
Engine::AdSimulator* SimulatorOrWarn(const std::string& network)
{
    Engine::AdSimulator* simulator = g_simulator.load();
    // The exchange runs only when no simulator is found, and it lets a single caller log even when
    // several threads arrive together. Of three such calls, the first reads false and warns, the
    // other two read true and stay quiet. The warning therefore names only the network that asked
    // first.
    if (!simulator && !g_missingLogged.exchange(true)) {
        Engine::Log::Warning("no ad network installed: " + network +
                             " cannot reach an ad SDK (the composition root installs the ad simulator)");
    }
    return simulator;
}

} // namespace

void SimulatedAdsPlatform::InstallSimulator(Engine::AdSimulator* simulator)
{
    // The pointer is stored before the flag is cleared. The other way round, a call in between
    // could still find no simulator and use up the new warning. Installing null also clears the
    // flag, so the next call warns again.
    g_simulator.store(simulator);
    g_missingLogged.store(false);
}

void SimulatedAdsPlatform::Init(const std::string& id, const std::string& appKey, std::shared_ptr<InitEvent> initEvent,
                                std::shared_ptr<const Param> param)
{
    (void)param; // the simulator takes no network settings
    Engine::AdSimulator* simulator = SimulatorOrWarn(name_);
    if (!simulator) {
        // Here the result arrives before Init returns; a caller must have its state ready before
        // calling.
        if (initEvent) initEvent->OnInitResult(false);
        return;
    }
    // Moving the shared pointer into the callback keeps the event object alive until the simulator
    // lets the callback go.
    simulator->Init(id, appKey, [initEvent = std::move(initEvent)](bool ok) {
        if (initEvent) initEvent->OnInitResult(ok);
    });
}

void SimulatedAdsPlatform::LoadRewardedVideoAd(const std::string& placeId,
                                               std::shared_ptr<RewardVideoLoadEvent> rewardVideoLoadEvent,
                                               std::shared_ptr<const Param> param)
{
    (void)param;
    Engine::AdSimulator* simulator = SimulatorOrWarn(name_);
    if (!simulator) {
        // The requested placement is echoed back, so the listener can tell which load failed.
        if (rewardVideoLoadEvent) rewardVideoLoadEvent->OnLoadResult(placeId, false);
        return;
    }
    simulator->LoadRewardedVideo(placeId, [event = std::move(rewardVideoLoadEvent)](const std::string& id, bool ok) {
        if (event) event->OnLoadResult(id, ok);
    });
}

void SimulatedAdsPlatform::ShowRewardedVideoAd(const std::string& placeId,
                                               std::shared_ptr<RewardVideoPlayEvent> rewardVideoPlayEvent,
                                               std::shared_ptr<const Param> param)
{
    (void)param;
    Engine::AdSimulator* simulator = SimulatorOrWarn(name_);
    if (!simulator) {
        // A missing simulator counts as a play failure: no OnPlay, OnPlayEnd or OnClose goes with
        // it.
        if (rewardVideoPlayEvent) rewardVideoPlayEvent->OnPlayFail(placeId);
        return;
    }
    // Without an event object the listener's callbacks stay empty, and the video is still
    // requested.
    Engine::AdSimulator::PlayListener listener;
    if (rewardVideoPlayEvent) {
        // Each report holds the object, so it lives until its last report is raised.
        const std::shared_ptr<RewardVideoPlayEvent>& event = rewardVideoPlayEvent;
        listener.onPlay = [event](const std::string& id) { event->OnPlay(id); };
        listener.onReward = [event](const std::string& id) { event->OnReward(id); };
        listener.onPlayEnd = [event](const std::string& id) { event->OnPlayEnd(id); };
        listener.onClose = [event](const std::string& id) { event->OnClose(id); };
        listener.onPlayFail = [event](const std::string& id) { event->OnPlayFail(id); };
    }
    simulator->ShowRewardedVideo(placeId, std::move(listener));
}

bool SimulatedAdsPlatform::IsRewardVideoReady(const std::string& placeId)
{
    // A mere readiness query can be the call that logs the warning.
    Engine::AdSimulator* simulator = SimulatorOrWarn(name_);
    return simulator && simulator->IsRewardVideoReady(placeId);
}

// Interstitials and banners have no caller in the game: the simulator only counts them.
void SimulatedAdsPlatform::LoadInterstitialAd(const std::string& placeId,
                                              std::shared_ptr<InterstitialLoadEvent> interstitialLoadEvent,
                                              std::shared_ptr<const Param> param)
{
    (void)interstitialLoadEvent;
    (void)param;
    // The event object is dropped without a report, so a caller must not wait for one.
    if (Engine::AdSimulator* simulator = SimulatorOrWarn(name_)) simulator->LoadInterstitial(placeId);
}

void SimulatedAdsPlatform::ShowInterstitialAd(const std::string& placeId,
                                              std::shared_ptr<InterstitialPlayEvent> interstitialPlayEvent,
                                              std::shared_ptr<const Param> param)
{
    (void)interstitialPlayEvent;
    (void)param;
    if (Engine::AdSimulator* simulator = SimulatorOrWarn(name_)) simulator->ShowInterstitial(placeId);
}

void SimulatedAdsPlatform::LoadBannerAd(const std::string& placeId, std::shared_ptr<BannerEvent> bannerEvent,
                                        std::shared_ptr<const Param> param)
{
    (void)bannerEvent;
    (void)param;
    if (Engine::AdSimulator* simulator = SimulatorOrWarn(name_)) simulator->LoadBanner(placeId);
}

void SimulatedAdsPlatform::RemoveBannerAd(const std::string& placeId, std::shared_ptr<const Param> param)
{
    (void)param;
    if (Engine::AdSimulator* simulator = SimulatorOrWarn(name_)) simulator->RemoveBanner(placeId);
}

std::shared_ptr<AdsPlatform::Runtime::IAdsPlatform> MakeAdsPlatform(const std::string& adName)
{
    // The match is exact and case-sensitive: "tapadplatform" gives null. Each call builds a new
    // adapter. A name added here also belongs in the error text of CheckAdRuntimeSettings, which
    // lists the accepted names.
    if (adName == "TapAdPlatform") return std::make_shared<TapAdPlatform>();
    if (adName == "AnyThinkPlatform") return std::make_shared<AnyThinkPlatform>();
    return nullptr;
}

} // namespace Halvek
