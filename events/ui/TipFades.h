#pragma once

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"

#include <functional>

namespace Halvek::UI {

// A linear fade of a canvas group's alpha that dies with the group and, when given, with `owner`
// (a panel's Lifetime()), never running its completion afterwards.
inline Engine::Tween FadeGroup(Engine::CanvasGroup* group, float to, float duration, Engine::Object* owner = nullptr,
                               std::function<void()> finish = {})
{
    if (group == nullptr) return {};
    Engine::Tween tween = Engine::Tween::Create(group);
    tween.To(&Engine::CanvasGroup::Alpha, &Engine::CanvasGroup::SetAlpha, to, duration);
    if (owner != nullptr) tween.BindTo(Engine::Ref<Engine::Object>(owner));
    if (finish) tween.OnComplete(std::move(finish));
    return tween;
}

// The click sound of the tip cards (SoundClickNormal); silent when the audio service is not running.
void PlayClickNormal();

} // namespace Halvek::UI
