/*
 * Runs a pretend ad network inside a test. The constructor installs the simulator and a
 * single-network scene setup, ties the simulator to the app's Update phase, and only then starts
 * the ad manager. Tests call Settle to move time on until results have arrived, and the destructor
 * takes the hook, the simulator and the settings away again.
 */
#pragma once

#include "engine/core/App.h"
#include "engine/platform/AdSimulator.h"
#include "engine/testing/Harness.h"
#include "engine/thread/WorkerPool.h"
#include "services/ADMgr.h"
#include "services/AdPlatforms.h"
#include "services/CorvaleMultiAdRuntime.h"

namespace Halvek::Testing {

// The desktop's simulated ad network, started on the fixture's app.
class AdRig {
public:
    explicit AdRig(Engine::Testing::Harness& harness) : harness_(harness)
    {
        SimulatedAdsPlatform::InstallSimulator(&simulator);
        CorvaleMultiAd::SingleAdConfig network;
        network.AdName = "TapAdPlatform";
        network.Rate = 1;
        network.RewardVideoId = "reward0";
        CorvaleMultiAdRuntime::SceneSettings scene;
        scene.AdConfig = CorvaleMultiAd::CorvaleAdConfig{{network}};
        CorvaleMultiAdRuntime::SetSceneSettings(scene);
        simulator.SetAdLength(1.f);
        hook_ = harness.GetApp().AddHook(Engine::FramePhase::Update,
                                         [this](float) { simulator.Update(harness_.GetApp().UnscaledDeltaTime()); });
        CorvaleMultiAdRuntime::Instance()->SetTapLoginedForTests(true);
        Mgr::ADMgr::Instance()->InitAds();
        Settle(1.f);
    }
    ~AdRig()
    {
        // The hook's lambda holds this rig's address, so it has to go before the members do.
        harness_.GetApp().RemoveHook(hook_);
        SimulatedAdsPlatform::InstallSimulator(nullptr);
        CorvaleMultiAdRuntime::SetSceneSettings({});
    }
    // Lets the network answer: its results come back through the main-thread queue.
    void Settle(float seconds)
    {
        for (float t = 0; t < seconds; t += 0.1f) {
            harness_.StepSeconds(0.1f);
            workers.WaitIdle();
        }
        // Results posted during the last wait still need frames to be run on the main thread.
        harness_.StepFrames(2);
    }

private:
    Engine::Testing::Harness& harness_;
    int hook_ = 0;

public:
    // Members are built in declaration order: the harness first, then this pool on its queue, then
    // the simulator on the pool.
    Engine::WorkerPool workers{harness_.GetApp().MainQueue(), 1};
    Engine::AdSimulator simulator{workers};
};

} // namespace Halvek::Testing
