/*
 * Owns the tweens of an app and advances them from a frame hook. Create puts a tween in a reusable
 * slot and appends that slot to the order list, which Step follows; Resolve turns a handle back
 * into its data. Kills and completions only set flags, and Sweep frees the flagged slots, held
 * back while Step runs because callbacks may kill or create tweens in the middle of the walk.
 */
#include "engine/tween/TweenManager.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <limits>

namespace Engine {

namespace {

// Handles carry a serial unique to the process, so a handle never finds another tween in a reused slot
// or in another app.
std::uint64_t g_nextSerial = 1;

} // namespace

TweenManager::TweenManager(App& app) : app_(app)
{
    hookId_ = app_.AddHook(FramePhase::Tweens, [this](float) { Step(app_.DeltaTime(), app_.UnscaledDeltaTime()); });
}

TweenManager::~TweenManager()
{
    // The hook captures this, so it must not outlive the manager.
    app_.RemoveHook(hookId_);
}

TweenManager* TweenManager::Current()
{
    App* app = App::Current();
    return app ? &app->GetTweens() : nullptr;
}

Tween TweenManager::Create(Object* target)
{
    std::uint32_t index;
    if (freeSlots_.empty()) {
        slots_.emplace_back();
        index = static_cast<std::uint32_t>(slots_.size() - 1);
    } else {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    }
    auto data = std::make_unique<Detail::TweenData>();
    data->serial = g_nextSerial++;
    if (target) {
        data->target = Ref<Object>(target);
        data->hasTarget = true;
    }
    data->createdFrame = app_.FrameCount();
    const std::uint64_t serial = data->serial;
    slots_[index] = std::move(data);
    order_.push_back(index);
    return Tween(index, serial);
}

Detail::TweenData* TweenManager::Resolve(std::uint32_t index, std::uint64_t serial) const
{
    // Index 0 is what a default handle carries; no tween is ever put there.
    if (index == 0 || index >= slots_.size()) return nullptr;
    Detail::TweenData* data = slots_[index].get();
    return data && data->serial == serial && !data->Over() ? data : nullptr;
}

int TweenManager::Kill(const Object* target)
{
    if (!target) return 0;
    int count = 0;
    for (std::uint32_t index : order_) {
        Detail::TweenData* data = slots_[index].get();
        if (data && !data->Over() && data->hasTarget && data->target.Get() == target) {
            data->killed = true;
            ++count;
        }
    }
    // Step walks order_ by position, so erasing entries during it would shift them; it sweeps at
    // its own end.
    if (!stepping_) Sweep();
    return count;
}

void TweenManager::KillAll()
{
    for (std::uint32_t index : order_) {
        if (Detail::TweenData* data = slots_[index].get()) data->killed = true;
    }
    if (!stepping_) Sweep();
}

std::size_t TweenManager::RunningCount() const
{
    std::size_t count = 0;
    for (std::uint32_t index : order_) {
        const Detail::TweenData* data = slots_[index].get();
        if (data && !data->Over()) ++count;
    }
    return count;
}

void TweenManager::Step(float scaledDt, float unscaledDt)
{
    stepping_ = true;
    const std::int64_t frame = app_.FrameCount();
    // Tweens made while this runs wait for the next frame anyway (see createdFrame).
    const std::size_t count = order_.size();
    // Goes by index because a callback that creates a tween can reallocate order_ and slots_; the
    // data itself stays put behind its unique_ptr.
    for (std::size_t i = 0; i < count; ++i) {
        Detail::TweenData* data = slots_[order_[i]].get();
        if (!data || data->Over() || data->createdFrame >= frame) continue;
        Advance(*data, data->unscaled ? unscaledDt : scaledDt);
    }
    stepping_ = false;
    Sweep();
}

void TweenManager::Advance(Detail::TweenData& tween, float dt)
{
    auto& steps = tween.steps;
    while (!tween.Over()) {
        if (tween.current >= steps.size()) {
            ++tween.loopsDone;
            const bool forever = tween.loops <= 0;
            if (!forever && tween.loopsDone >= tween.loops) {
                if (tween.onUpdate) {
                    tween.onUpdate();
                    if (tween.Over()) return;
                }
                // Set before the callbacks, so the tween's handle is already stale inside them.
                tween.finished = true;
                auto callbacks = tween.onComplete;
                for (auto& callback : callbacks) callback();
                return;
            }
            float total = 0.f;
            for (const auto& s : steps) total = std::max(total, s->delay + s->duration);
            // A pass that takes no time never uses up dt, so repeating it forever would hang this
            // loop. Setting loops to loopsDone sends the next turn into the completion branch
            // above.
            if (forever && total <= 0.f) {
                Log::Error("a tween that repeats forever takes no time; it stops after one pass");
                tween.loops = tween.loopsDone;
                continue;
            }
            // Steps begin afresh on each pass and read their start value again, so a relative step
            // of +10 looped three times moves 0 to 30.
            for (auto& s : steps) s->Reset();
            tween.current = 0;
            continue;
        }
        // With joinsPrevious false, true, false the groups are steps 0 and 1, then step 2.
        std::size_t end = tween.current + 1;
        while (end < steps.size() && tween.joinsPrevious[end]) ++end;
        float leftover = std::numeric_limits<float>::infinity();
        bool allDone = true;
        for (std::size_t i = tween.current; i < end; ++i) {
            const float left = steps[i]->Step(dt);
            // A step's callback may kill the tween or destroy its target.
            if (tween.Over()) return;
            if (left < 0.f) allDone = false;
            else leftover = std::min(leftover, left);
        }
        if (!allDone) break;
        tween.current = end;
        // The smallest leftover comes from the step that ended last: with dt 0.5, steps of 0.2 and
        // 0.3 seconds leave 0.3 and 0.2, so the next group gets 0.2.
        dt = leftover;
    }
    if (tween.onUpdate && !tween.Over()) tween.onUpdate();
}

void TweenManager::Sweep()
{
    std::erase_if(order_, [this](std::uint32_t index) {
        std::unique_ptr<Detail::TweenData>& slot = slots_[index];
        if (slot && !slot->Over()) return false;
        slot.reset();
        // The predicate runs once per entry, so a slot joins the free list once; the remaining
        // tweens keep their creation order.
        freeSlots_.push_back(index);
        return true;
    });
}

} // namespace Engine
