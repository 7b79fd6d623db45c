#pragma once

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "framework/audio/LibSounds.h"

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

// The same for the alpha of one graphic (an image or a label).
inline Engine::Tween FadeGraphic(Engine::Graphic* graphic, float to, float duration, Engine::Object* owner = nullptr,
                                 std::function<void()> finish = {})
{
    if (graphic == nullptr) return {};
    Engine::Tween tween = Engine::Tween::Create(graphic);
    tween.To([graphic] { return graphic->GetColor().a; }, [graphic](const float& a) { graphic->SetAlpha(a); }, to, duration);
    if (owner != nullptr) tween.BindTo(Engine::Ref<Engine::Object>(owner));
    if (finish) tween.OnComplete(std::move(finish));
    return tween;
}

// A button's click sound (SoundClickNormal unless told); silent when the audio service is not running.
void PlayClick(int soundId = LibSounds::SoundClickNormal);

} // namespace Halvek::UI
