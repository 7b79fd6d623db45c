#pragma once

#include "engine/core/World.h"
#include "engine/thread/MainThreadQueue.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

class Scheduler;
class TweenManager;

// The phases of one frame, in the order App::Step runs them:
//   Input       input events and UI dispatch
//   Clocks      scaled and unscaled clocks advance (no hooks run before the clocks move)
//   Fixed       fixed steps of 0.02 s from an accumulator, capped per frame: component FixedUpdate,
//               then the Fixed hooks (physics)
//   Queue       the main-thread queue and finished asset loads
//   Update      the Update hooks (the framework's frame event subscribers), then component Start and
//               Update
//   Tasks       due task continuations
//   Tweens      tweens and animators
//   LateUpdate  component LateUpdate, then the LateUpdate hooks
//   Destroy     objects marked for destruction are destroyed; a pending scene load happens
//   Draw        drawing
//   EndOfFrame  end-of-frame continuations
// The same inputs, seeds and dt sequence give the same run.
enum class FramePhase : int { Input, Clocks, Fixed, Queue, Update, Tasks, Tweens, LateUpdate, Destroy, Draw, EndOfFrame };
constexpr int kFramePhaseCount = 11;

// How the windowed frame loop paces itself (headless runs keep their fixed clock and ignore it). The
// defaults are what a window does when nothing sets them: synced to the display, no frame cap, running
// while in the background, the screensaver kept off. The settings service sets them as it starts.
struct FrameSettings {
    // Frames per second the loop waits for when vsync is off; 0 or less: no cap.
    int targetFrameRate = -1;
    // Display refreshes per frame: 0 turns vsync off, 1 syncs every refresh, 2 every second one.
    int syncCount = 1;
    // Off: while the window is unfocused or minimised the loop runs no frames.
    bool runInBackground = true;
    // On: the screensaver and display sleep stay off while the game runs.
    bool neverSleep = true;

    bool operator==(const FrameSettings&) const = default;
};

class App {
public:
    static constexpr float kFixedDeltaTime = 0.02f;
    // A slow frame runs at most this many fixed steps; the rest of its time is dropped so a stall
    // does not snowball.
    static constexpr int kMaxFixedStepsPerFrame = 8;

    App();
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    static App* Current();

    World& GetWorld() { return world_; }
    // Work posted here from any thread runs at the start of the Queue phase, in order.
    MainThreadQueue& MainQueue() { return mainQueue_; }
    // The task scheduler and the tween runner of this app; both live as long as the app.
    Scheduler& GetScheduler() { return *scheduler_; }
    TweenManager& GetTweens() { return *tweens_; }

    // Runs one frame of `dt` unscaled seconds.
    void Step(float dt);

    // Read by the window's frame loop before each frame.
    const Engine::FrameSettings& GetFrameSettings() const { return frameSettings_; }
    void SetFrameSettings(const Engine::FrameSettings& settings) { frameSettings_ = settings; }

    // --- clocks
    float Time() const { return time_; }
    float UnscaledTime() const { return unscaledTime_; }
    float DeltaTime() const { return deltaTime_; }
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    float FixedTime() const { return fixedTime_; }
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0.f ? 0.f : scale; }
    std::int64_t FrameCount() const { return frameCount_; }
    FramePhase CurrentPhase() const { return phase_; }

    // --- hooks: engine systems run in their phase, in the order they were added. A hook gets the
    // phase's dt (the fixed step for Fixed, the scaled frame dt otherwise). Removing a hook from inside
    // a hook is safe.
    using Hook = std::function<void(float dt)>;
    int AddHook(FramePhase phase, Hook hook);
    void RemoveHook(int id);

private:
    struct HookEntry {
        int id;
        Hook hook;
        bool removed = false;
    };
    void RunHooks(FramePhase phase, float dt);

    App* previous_ = nullptr;
    World world_;
    MainThreadQueue mainQueue_;
    std::array<std::vector<HookEntry>, kFramePhaseCount> hooks_;
    int nextHookId_ = 1;
    bool hooksDirty_ = false;
    // Made after the hooks they register in, dropped before the world so no task or tween outlives
    // the objects it touches.
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<TweenManager> tweens_;

    float time_ = 0.f;
    float unscaledTime_ = 0.f;
    float deltaTime_ = 0.f;
    float unscaledDeltaTime_ = 0.f;
    float fixedTime_ = 0.f;
    float fixedAccumulator_ = 0.f;
    float timeScale_ = 1.f;
    std::int64_t frameCount_ = 0;
    FramePhase phase_ = FramePhase::Input;
    Engine::FrameSettings frameSettings_;
};

// The clocks of the current app, read the way game code reads them. Zero when no app runs.
namespace Time {
float time();
float unscaledTime();
float deltaTime();
float unscaledDeltaTime();
float fixedDeltaTime();
float timeScale();
void SetTimeScale(float scale);
std::int64_t frameCount();
} // namespace Time

} // namespace Engine
