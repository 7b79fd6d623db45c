/*
 * Runs the timing of single tween steps, computes path and shake motion, and builds tweens through
 * a chainable handle. A handle holds just a slot index and a serial, so its calls look the data up
 * in the current app's manager and have no effect when nothing is found. Step options change
 * whichever step is last, so they must follow the call that added it.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Random.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace Detail {

float Tweener::Step(float dt)
{
    // A finished step in a parallel group is still called while slower ones run; handing back the
    // whole dt keeps it from lowering the group's smallest leftover.
    if (finished) return dt;
    elapsed += dt;
    if (elapsed < delay) return -1.f;
    if (!begun) {
        begun = true;
        Begin();
    }
    // With delay 0.5, duration 1 and elapsed 1.75, local is 1.25, so the step ends and returns
    // 0.25. A zero duration also ends here, before the division below.
    const float local = elapsed - delay;
    if (local >= duration) {
        finished = true;
        Apply(1.f);
        return local - duration;
    }
    Apply(local / duration);
    return -1.f;
}

void PathTweener::Begin()
{
    points.clear();
    lengths.clear();
    points.push_back(get());
    points.insert(points.end(), waypoints.begin(), waypoints.end());
    float total = 0.f;
    lengths.push_back(0.f);
    for (std::size_t i = 1; i < points.size(); ++i) {
        total += Vector2::Distance(points[i - 1], points[i]);
        lengths.push_back(total);
    }
}

void PathTweener::Apply(float progress)
{
    if (points.size() < 2) return;
    if (progress >= 1.f) {
        set(points.back());
        return;
    }
    // For points (0,0), (3,0), (3,1) the lengths are 0, 3, 4; an eased progress of 0.875 gives
    // distance 3.5, so i is 2 and t is 0.5.
    const float distance = ease(progress) * lengths.back();
    std::size_t i = 1;
    while (i + 1 < points.size() && lengths[i] < distance) ++i;
    const float segment = lengths[i] - lengths[i - 1];
    // Repeated points make a segment of length zero, which must not be divided by.
    const float t = segment > 0.f ? (distance - lengths[i - 1]) / segment : 1.f;
    set(Vector2::Lerp(points[i - 1], points[i], t));
}

void ShakeTweener::Begin()
{
    origin = get();
    offsets.clear();
    // Vibrato 10 over 0.5 seconds gives 5 moves: a zero offset, four jitters scaled 1, 0.8, 0.6
    // and 0.4 when fading, and a closing zero.
    const int moves = std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
    Random& random = Random::Global();
    float angle = random.Range(0.f, 360.f);
    offsets.push_back({0.f, 0.f});
    for (int i = 0; i < moves - 1; ++i) {
        if (i > 0) angle = angle - 180.f + random.Range(-randomness, randomness);
        const float scale = fadeOut ? 1.f - static_cast<float>(i) / static_cast<float>(moves) : 1.f;
        const float rad = angle * 3.14159265358979f / 180.f;
        offsets.push_back({std::cos(rad) * strength.x * scale, std::sin(rad) * strength.y * scale});
    }
    offsets.push_back({0.f, 0.f});
}

void ShakeTweener::Apply(float progress)
{
    if (progress >= 1.f) {
        set(origin);
        return;
    }
    const float eased = std::clamp(ease(progress), 0.f, 1.f);
    const float position = eased * static_cast<float>(offsets.size() - 1);
    // The eased value can reach 1 before progress does; capping i at the second-last offset keeps
    // i + 1 in range.
    const std::size_t i = std::min(static_cast<std::size_t>(position), offsets.size() - 2);
    const float t = position - static_cast<float>(i);
    set(origin + Vector2::Lerp(offsets[i], offsets[i + 1], t));
}

} // namespace Detail

Tween Tween::Create(Object* target)
{
    TweenManager* manager = TweenManager::Current();
    if (!manager) {
        Log::Error("a tween was made while no app is running");
        return Tween();
    }
    return manager->Create(target);
}

int Tween::Kill(const Object* target)
{
    TweenManager* manager = TweenManager::Current();
    return manager ? manager->Kill(target) : 0;
}

Detail::TweenData* Tween::Data() const
{
    TweenManager* manager = TweenManager::Current();
    return manager ? manager->Resolve(index_, serial_) : nullptr;
}

Object* Tween::TargetObject() const
{
    Detail::TweenData* data = Data();
    return data ? data->target.Get() : nullptr;
}

bool Tween::IsValid() const
{
    return Data() != nullptr;
}

void Tween::Kill()
{
    // Only marks the tween: its handles go stale at once, and the manager frees the slot in a
    // later sweep.
    if (Detail::TweenData* data = Data()) data->killed = true;
}

Tween& Tween::Add(std::unique_ptr<Detail::Tweener> step)
{
    Detail::TweenData* data = Data();
    if (!data) return *this;
    // Decided before the push, so the first step never joins anything.
    data->joinsPrevious.push_back(!data->steps.empty() && (data->parallelNext || data->parallelAll));
    data->parallelNext = false;
    data->steps.push_back(std::move(step));
    return *this;
}

Tween& Tween::Interval(float seconds)
{
    auto step = std::make_unique<Detail::IntervalTweener>();
    step->duration = seconds;
    return Add(std::move(step));
}

Tween& Tween::Callback(std::function<void()> callback)
{
    auto step = std::make_unique<Detail::CallbackTweener>();
    step->callback = std::move(callback);
    return Add(std::move(step));
}

Tween& Tween::SetEase(EaseFunction ease)
{
    // Null falls back to Linear because steps call their ease unchecked.
    if (Detail::TweenData* data = Data(); data && !data->steps.empty()) data->steps.back()->ease = ease ? ease : Ease::Linear;
    return *this;
}

Tween& Tween::SetDelay(float seconds)
{
    if (Detail::TweenData* data = Data(); data && !data->steps.empty()) data->steps.back()->delay = seconds;
    return *this;
}

Tween& Tween::AsRelative()
{
    if (Detail::TweenData* data = Data(); data && !data->steps.empty()) data->steps.back()->relative = true;
    return *this;
}

Tween& Tween::Parallel()
{
    if (Detail::TweenData* data = Data()) data->parallelNext = true;
    return *this;
}

Tween& Tween::SetParallel(bool parallel)
{
    if (Detail::TweenData* data = Data()) data->parallelAll = parallel;
    return *this;
}

Tween& Tween::SetLoops(int loops)
{
    if (Detail::TweenData* data = Data()) data->loops = loops;
    return *this;
}

Tween& Tween::SetUnscaledTime(bool unscaled)
{
    if (Detail::TweenData* data = Data()) data->unscaled = unscaled;
    return *this;
}

Tween& Tween::BindTo(const Ref<Object>& owner)
{
    if (Detail::TweenData* data = Data()) {
        data->owner = owner;
        // Tells a tween that was never bound from one whose owner is gone; binding a null ref ends
        // the tween at once.
        data->hasOwner = true;
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback)
{
    // Empty callbacks are dropped because the manager calls each entry unchecked.
    if (Detail::TweenData* data = Data(); data && callback) data->onComplete.push_back(std::move(callback));
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback)
{
    if (Detail::TweenData* data = Data()) data->onUpdate = std::move(callback);
    return *this;
}

} // namespace Engine
