/*
 * Runs the frame: Step takes one dt through the phases in a fixed order, moving the clocks, the
 * world, the main-thread queue and the hooks other systems have added. The newest App is the
 * current one, and the Time functions read it through g_app. Each App restores the one before it
 * when it goes, so Apps must be destroyed in the reverse order of their making.
 */
#include "engine/core/App.h"

#include "engine/core/Scheduler.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>

namespace Engine {

namespace {
App* g_app = nullptr;
}

App::App() : previous_(g_app)
{
    g_app = this;
    scheduler_ = std::make_unique<Scheduler>(*this);
    // Tasks that switch to the main thread resume through the same queue as every other worker result.
    scheduler_->SetMainThreadPoster([this](std::function<void()> work) { mainQueue_.Post(std::move(work)); });
    tweens_ = std::make_unique<TweenManager>(*this);
}

App::~App()
{
    // Both go while g_app still points here, so App::Current() finds this app during their
    // destruction.
    tweens_.reset();
    scheduler_.reset();
    g_app = previous_;
}

App* App::Current()
{
    return g_app;
}

// Ids are unique across phases and start at 1, so 0 can stand for no hook.
int App::AddHook(FramePhase phase, Hook hook)
{
    const int id = nextHookId_++;
    hooks_[static_cast<int>(phase)].push_back(HookEntry{id, std::move(hook)});
    return id;
}

void App::RemoveHook(int id)
{
    for (auto& list : hooks_) {
        for (auto& entry : list) {
            if (entry.id == id) {
                // Only marked, because RunHooks may be going through this list by index; erasing
                // now would shift the entries after it.
                entry.removed = true;
                hooksDirty_ = true;
            }
        }
    }
}

void App::RunHooks(FramePhase phase, float dt)
{
    phase_ = phase;
    auto& list = hooks_[static_cast<int>(phase)];
    // Hooks added while running wait for the next frame; removed ones are skipped and swept later.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (list[i].removed) continue;
        Hook hook = list[i].hook; // the list may grow under us
        hook(dt);
    }
}

void App::Step(float dt)
{
    if (dt < 0.f) dt = 0.f;
    // The clocks have not moved yet, so the scaled dt is computed here. A time scale set by an
    // Input hook already applies to the clocks below.
    RunHooks(FramePhase::Input, dt * timeScale_);

    phase_ = FramePhase::Clocks;
    ++frameCount_;
    unscaledDeltaTime_ = dt;
    unscaledTime_ += dt;
    deltaTime_ = dt * timeScale_;
    time_ += deltaTime_;
    RunHooks(FramePhase::Clocks, deltaTime_);

    phase_ = FramePhase::Fixed;
    world_.RunStarts(); // a component starts before its first fixed step as well as its first update
    fixedAccumulator_ += deltaTime_;
    int steps = 0;
    // A scaled dt of 0.05 on an empty accumulator runs two steps and carries about 0.01 into the
    // next frame.
    while (fixedAccumulator_ >= kFixedDeltaTime && steps < kMaxFixedStepsPerFrame) {
        fixedAccumulator_ -= kFixedDeltaTime;
        fixedTime_ += kFixedDeltaTime;
        ++steps;
        world_.RunFixedUpdate(kFixedDeltaTime);
        RunHooks(FramePhase::Fixed, kFixedDeltaTime);
    }
    // Reached only at the step cap: a 0.5 s frame runs 8 steps (0.16 s) and the remaining 0.34 s
    // is dropped.
    if (fixedAccumulator_ >= kFixedDeltaTime) fixedAccumulator_ = 0.f;

    phase_ = FramePhase::Queue;
    mainQueue_.Drain();
    RunHooks(FramePhase::Queue, deltaTime_);

    RunHooks(FramePhase::Update, deltaTime_);
    // Run again for components that came in since the fixed phase, through the queue or the Update
    // hooks.
    world_.RunStarts();
    world_.RunUpdate(deltaTime_);

    RunHooks(FramePhase::Tasks, deltaTime_);
    RunHooks(FramePhase::Tweens, deltaTime_);

    phase_ = FramePhase::LateUpdate;
    world_.RunLateUpdate(deltaTime_);
    RunHooks(FramePhase::LateUpdate, deltaTime_);

    phase_ = FramePhase::Destroy;
    world_.FlushDestroyed();
    RunHooks(FramePhase::Destroy, deltaTime_);

    RunHooks(FramePhase::Draw, deltaTime_);
    RunHooks(FramePhase::EndOfFrame, deltaTime_);

    // The last hooks of the frame have run, so erasing cannot disturb a pass.
    if (hooksDirty_) {
        for (auto& list : hooks_) std::erase_if(list, [](const HookEntry& e) { return e.removed; });
        hooksDirty_ = false;
    }
}

namespace Time {
float time()
{
    return g_app ? g_app->Time() : 0.f;
}
float unscaledTime()
{
    return g_app ? g_app->UnscaledTime() : 0.f;
}
float deltaTime()
{
    return g_app ? g_app->DeltaTime() : 0.f;
}
float unscaledDeltaTime()
{
    return g_app ? g_app->UnscaledDeltaTime() : 0.f;
}
float fixedDeltaTime()
{
    return App::kFixedDeltaTime;
}
// Gives 1 without an app, so a product with it stays unchanged.
float timeScale()
{
    return g_app ? g_app->TimeScale() : 1.f;
}
void SetTimeScale(float scale)
{
    if (g_app) g_app->SetTimeScale(scale);
}
std::int64_t frameCount()
{
    return g_app ? g_app->FrameCount() : 0;
}
} // namespace Time

} // namespace Engine
