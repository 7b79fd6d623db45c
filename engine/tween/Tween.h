#pragma once

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/tween/Ease.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

class TweenManager;

namespace Detail {

// One step of a tween: it waits its delay, then maps its progress through its ease for `duration`
// seconds. Step returns the time left over once it has finished, or a negative number while it runs.
struct Tweener {
    virtual ~Tweener() = default;
    virtual void Begin() {}
    virtual void Apply(float progress) = 0; // progress is exactly 1 at the end
    float Step(float dt);
    void Reset()
    {
        elapsed = 0.f;
        begun = false;
        finished = false;
    }

    float duration = 0.f;
    float delay = 0.f;
    EaseFunction ease = Ease::Linear;
    bool relative = false;
    float elapsed = 0.f;
    bool begun = false;
    bool finished = false;
};

template <class V>
V TweenLerp(const V& a, const V& b, float t)
{
    if constexpr (std::is_integral_v<V>) return static_cast<V>(std::lround(a + (b - a) * static_cast<double>(t)));
    else return a + (b - a) * t;
}
inline Color TweenLerp(const Color& a, const Color& b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

template <class V>
struct PropertyTweener final : Tweener {
    void Begin() override
    {
        if (!hasFrom) start = get();
        end = relative ? start + target : target;
    }
    void Apply(float progress) override { set(progress >= 1.f ? end : TweenLerp(start, end, ease(progress))); }

    std::function<V()> get;
    std::function<void(const V&)> set;
    V start{};
    V target{};
    V end{};
    bool hasFrom = false;
};

struct CallbackTweener final : Tweener {
    void Apply(float progress) override
    {
        if (progress >= 1.f && callback) callback();
    }
    std::function<void()> callback;
};

struct IntervalTweener final : Tweener {
    void Apply(float) override {}
};

// Moves along straight segments from the value at the start through the waypoints, at an even speed.
struct PathTweener final : Tweener {
    void Begin() override;
    void Apply(float progress) override;
    std::function<Vector2()> get;
    std::function<void(const Vector2&)> set;
    std::vector<Vector2> waypoints;
    std::vector<Vector2> points;
    std::vector<float> lengths; // cumulative
};

// Jitters around the value at the start and comes back to it exactly.
struct ShakeTweener final : Tweener {
    void Begin() override;
    void Apply(float progress) override;
    std::function<Vector2()> get;
    std::function<void(const Vector2&)> set;
    Vector2 strength;
    int vibrato = 10;
    float randomness = 90.f;
    bool fadeOut = true;
    Vector2 origin;
    std::vector<Vector2> offsets;
};

template <class T>
struct MemberClass;
template <class R, class C, class... A>
struct MemberClass<R (C::*)(A...)> {
    using type = C;
};
template <class R, class C, class... A>
struct MemberClass<R (C::*)(A...) const> {
    using type = C;
};
template <class R, class C, class... A>
struct MemberClass<R (C::*)(A...) noexcept> {
    using type = C;
};
template <class R, class C, class... A>
struct MemberClass<R (C::*)(A...) const noexcept> {
    using type = C;
};

// The value type a getter gives, so `To(&Image::Alpha, &Image::SetAlpha, 1, 0.2f)` tweens a float and
// `To(&RectTransform::LocalScale, &RectTransform::SetLocalScale, {1.f, 1.f}, 0.2f)` a Vector2.
template <class Get, bool Member = std::is_member_function_pointer_v<Get>>
struct GetterValue {
    using type = std::decay_t<std::invoke_result_t<Get>>;
};
template <class Get>
struct GetterValue<Get, true> {
    using type = std::decay_t<std::invoke_result_t<Get, typename MemberClass<Get>::type*>>;
};

struct TweenData;

} // namespace Detail

// A handle to a tween in the style of Godot 4's Tween: steps run one after another unless marked
// parallel, each hands its leftover time to the next, and the whole tween dies with its target (and its
// owner, when bound) without running its completions. Tweens advance in the frame loop's Tweens phase
// on scaled time unless told otherwise, starting with the frame after the one they were made in.
//
//   Tween::Create(group).To(&CanvasGroup::Alpha, &CanvasGroup::SetAlpha, 1.f, 0.3f).OnComplete(done);
//
// Step options (SetEase, SetDelay, AsRelative) apply to the step added last. A stale handle (finished,
// killed or dead) does nothing.
class Tween {
public:
    Tween() = default;

    // A new tween in the current app animating `target` (null for one that only calls functions).
    static Tween Create(Object* target = nullptr);
    // Kills every tween whose target is `target`, without completions; gives how many.
    static int Kill(const Object* target);

    bool IsValid() const;
    bool IsRunning() const { return IsValid(); }
    void Kill();
    // For a task: `co_await tween.WaitForCompletion();` resumes in the Tasks phase after the tween has
    // finished, been killed or died.
    Detail::UntilAwaiter WaitForCompletion() const
    {
        return WaitUntil([tween = *this] { return !tween.IsValid(); });
    }

    // --- steps
    // Tweens a property from its value when the step begins to `end`. Getter and setter are member
    // functions of the target's class, or callables.
    template <class Get, class Set>
    Tween& To(Get get, Set set, typename Detail::GetterValue<Get>::type end, float duration)
    {
        using V = typename Detail::GetterValue<Get>::type;
        auto step = std::make_unique<Detail::PropertyTweener<V>>();
        if (!BindAccessors(get, set, step->get, step->set)) return *this;
        step->target = end;
        step->duration = duration;
        return Add(std::move(step));
    }
    // Tweens a property from `from` to `to`, whatever it holds when the step begins.
    template <class Set, class V>
    Tween& FromTo(Set set, V from, V to, float duration)
    {
        auto step = std::make_unique<Detail::PropertyTweener<V>>();
        if (!BindSetter(set, step->set)) return *this;
        step->hasFrom = true;
        step->start = from;
        step->target = to;
        step->duration = duration;
        return Add(std::move(step));
    }
    // Moves a 2D value along straight segments through `waypoints`, starting where it is.
    template <class Get, class Set>
    Tween& Path(Get get, Set set, std::vector<Vector2> waypoints, float duration)
    {
        auto step = std::make_unique<Detail::PathTweener>();
        if (!BindAccessors(get, set, step->get, step->set)) return *this;
        step->waypoints = std::move(waypoints);
        step->duration = duration;
        return Add(std::move(step));
    }
    // Shakes a 2D value about where it is: about `vibrato` moves per second up to `strength` away, in
    // directions that turn by about 180 degrees give or take `randomness`, shrinking when `fadeOut`;
    // ends exactly where it began. Directions come from the engine's global Random.
    template <class Get, class Set>
    Tween& Shake(Get get, Set set, float duration, Vector2 strength, int vibrato = 10, float randomness = 90.f,
                 bool fadeOut = true)
    {
        auto step = std::make_unique<Detail::ShakeTweener>();
        if (!BindAccessors(get, set, step->get, step->set)) return *this;
        step->duration = duration;
        step->strength = strength;
        step->vibrato = vibrato;
        step->randomness = randomness;
        step->fadeOut = fadeOut;
        return Add(std::move(step));
    }
    Tween& Interval(float seconds);
    Tween& Callback(std::function<void()> callback);

    // --- options of the step added last
    Tween& SetEase(EaseFunction ease);
    Tween& SetDelay(float seconds);
    // The step's end value is added to its start value.
    Tween& AsRelative();

    // --- options of the whole tween
    // The next step runs together with the previous one.
    Tween& Parallel();
    // From now on every step runs together with the previous one (or, with false, after it).
    Tween& SetParallel(bool parallel = true);
    Tween& Chain() { return SetParallel(false); }
    // Plays the steps this many times; 0 repeats forever.
    Tween& SetLoops(int loops = 0);
    // Real time instead of scaled game time.
    Tween& SetUnscaledTime(bool unscaled = true);
    // Also dies with `owner`.
    Tween& BindTo(const Ref<Object>& owner);
    // Runs once the last step of the last loop has finished; never after a kill or a death.
    Tween& OnComplete(std::function<void()> callback);
    // Runs after every advance.
    Tween& OnUpdate(std::function<void()> callback);

private:
    friend class TweenManager;
    Tween(std::uint32_t index, std::uint64_t serial) : index_(index), serial_(serial) {}

    Detail::TweenData* Data() const;
    Object* TargetObject() const;
    Tween& Add(std::unique_ptr<Detail::Tweener> step);

    template <class F, class V>
    bool BindGetter(F f, std::function<V()>& out)
    {
        if constexpr (std::is_member_function_pointer_v<F>) {
            using C = typename Detail::MemberClass<F>::type;
            C* typed = Typed<C>();
            if (!typed) return false;
            out = [typed, f] { return static_cast<V>((typed->*f)()); };
        } else {
            out = [f] { return static_cast<V>(f()); };
        }
        return true;
    }
    template <class F, class V>
    bool BindSetter(F f, std::function<void(const V&)>& out)
    {
        if constexpr (std::is_member_function_pointer_v<F>) {
            using C = typename Detail::MemberClass<F>::type;
            C* typed = Typed<C>();
            if (!typed) return false;
            out = [typed, f](const V& v) { (typed->*f)(v); };
        } else {
            out = [f](const V& v) { f(v); };
        }
        return true;
    }
    template <class G, class S, class V>
    bool BindAccessors(G get, S set, std::function<V()>& getOut, std::function<void(const V&)>& setOut)
    {
        return BindGetter(get, getOut) && BindSetter(set, setOut);
    }
    template <class C>
    C* Typed() const
    {
        if (!Data()) return nullptr;
        C* typed = dynamic_cast<C*>(TargetObject());
        if (!typed) Log::Error("a tween step's member function does not belong to the tween's target");
        return typed;
    }

    std::uint32_t index_ = 0;
    std::uint64_t serial_ = 0;
};

} // namespace Engine
