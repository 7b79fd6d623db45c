/*
 * Keeps a list of components and advances the active ones each time the app's tweens hook runs.
 * Advance skips entries whose component is gone and removes them after the loop.
 */
#include "engine/anim/AnimationSystem.h"

#include "engine/anim/AppService.h"
#include "engine/core/App.h"

#include <algorithm>

namespace Engine {

AnimationSystem::AnimationSystem() : app_(App::Current())
{
    if (app_) hookId_ = app_->AddHook(FramePhase::Tweens, [this](float dt) { Advance(dt); });
}

AnimationSystem::~AnimationSystem()
{
    // The hook captures `this`, so it must not outlive the system. The stored app is used only
    // while it is still the current one.
    if (app_ && App::Current() == app_) app_->RemoveHook(hookId_);
}

AnimationSystem& AnimationSystem::Get()
{
    return AppService<AnimationSystem>::Get();
}

AnimationSystem* AnimationSystem::Find()
{
    return AppService<AnimationSystem>::Find();
}

void AnimationSystem::Add(Component* component)
{
    if (std::find(components_.begin(), components_.end(), Ref<Component>(component)) != components_.end()) return;
    components_.emplace_back(component);
}

void AnimationSystem::Advance(float dt)
{
    // Components enabled by a callback wait for the next frame.
    const std::size_t count = components_.size();
    bool gone = false;
    // Indexed, because a callback may call Add and make the vector reallocate.
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = components_[i].Get();
        if (!c) {
            gone = true;
            continue;
        }
        if (c->IsActiveAndEnabled()) dynamic_cast<Animated*>(c)->AdvanceAnimation(dt);
    }
    // Erasing inside the loop would shift the indices.
    if (gone) std::erase_if(components_, [](const Ref<Component>& r) { return r.IsNull(); });
}

} // namespace Engine
