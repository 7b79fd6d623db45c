#pragma once

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

class App;

namespace Detail {

struct TweenData {
    std::uint64_t serial = 0;
    Ref<Object> target;
    bool hasTarget = false;
    Ref<Object> owner;
    bool hasOwner = false;
    std::vector<std::unique_ptr<Tweener>> steps;
    std::vector<bool> joinsPrevious; // per step: runs together with the step before it
    bool parallelNext = false;
    bool parallelAll = false;
    int loops = 1;
    int loopsDone = 0;
    bool unscaled = false;
    std::int64_t createdFrame = 0;
    std::size_t current = 0; // first step of the running group
    bool killed = false;
    bool finished = false;
    std::vector<std::function<void()>> onComplete;
    std::function<void()> onUpdate;

    bool Dead() const { return (hasTarget && target.IsNull()) || (hasOwner && owner.IsNull()); }
    bool Over() const { return killed || finished || Dead(); }
};

} // namespace Detail

// Runs the tweens of one app in its Tweens phase, in creation order. Tweens killed or finished while
// the tweens run (from their own callbacks included) are only marked, and swept afterwards.
class TweenManager {
public:
    explicit TweenManager(App& app);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The manager of the running app, or null.
    static TweenManager* Current();

    Tween Create(Object* target);
    int Kill(const Object* target);
    void KillAll();
    // Tweens that have not finished, been killed or died.
    std::size_t RunningCount() const;

    void Step(float scaledDt, float unscaledDt);

private:
    friend class Tween;
    Detail::TweenData* Resolve(std::uint32_t index, std::uint64_t serial) const;
    void Advance(Detail::TweenData& tween, float dt);
    void Sweep();

    App& app_;
    int hookId_ = 0;
    std::vector<std::unique_ptr<Detail::TweenData>> slots_{1}; // slot 0 unused
    std::vector<std::uint32_t> freeSlots_;
    std::vector<std::uint32_t> order_; // slots in creation order
    bool stepping_ = false;
};

} // namespace Engine
