#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace Engine {

class App;

// A component whose timeline the animation system moves.
class Animated {
public:
    virtual ~Animated() = default;
    // `dt` is the frame's scaled time.
    virtual void AdvanceAnimation(float dt) = 0;
};

// Moves every enabled animator and skeletal figure of the world once per frame, in the frame loop's
// tweens phase, on scaled time and in the order they were first enabled. Components that are destroyed
// (even by a callback of another one) simply drop out.
class AnimationSystem {
public:
    static constexpr const char* kServiceName = "AnimationSystem";

    AnimationSystem();
    ~AnimationSystem();
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    static AnimationSystem& Get();
    static AnimationSystem* Find();

    // `component` must also be Animated; adding twice is harmless.
    void Add(Component* component);
    void Advance(float dt);

private:
    App* app_ = nullptr;
    int hookId_ = 0;
    std::vector<Ref<Component>> components_;
};

} // namespace Engine
