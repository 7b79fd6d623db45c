/*
 * Runs a timed fade and holds back the hiding until two things have happened. HideSplash and
 * AnimationComplete each set a flag and test the other's, so whichever comes second calls
 * ReallyHide. Update advances the clock once Awake has set playing_, and an empty playing_ stops
 * it.
 */
#include "framework/core/SplashComponent.h"

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <utility>

namespace Corvale::Framework::Runtime {

void SplashComponent::Awake()
{
    CorvaleFrameworkComponent::Awake();
    if (Engine::Canvas* canvas = m_Canvas.Get()) canvas->SetEnabled(true);
    playing_ = kAnimationState;
    elapsed_ = 0.f;
    SetAlpha(0.f);
}

void SplashComponent::Update(float)
{
    if (playing_.empty()) return;
    elapsed_ += Engine::Time::unscaledDeltaTime();
    const float half = std::max(m_AnimationSeconds * 0.5f, 1e-6f);
    // With 1.5 seconds half is 0.75: at 0.375 alpha is 0.5, at 1.125 it is 2 - 1.5 = 0.5, and a
    // frame past the end is held at 0.
    const float alpha = elapsed_ < half ? elapsed_ / half : std::max(0.f, 2.f - elapsed_ / half);
    SetAlpha(alpha);
    if (elapsed_ < m_AnimationSeconds) return;
    playing_.clear();
    AnimationComplete();
}

void SplashComponent::SetAlpha(float alpha) const
{
    Engine::Canvas* canvas = m_Canvas.Get();
    if (!canvas) return;
    if (auto* group = canvas->GetGameObject()->GetComponent<Engine::CanvasGroup>()) group->SetAlpha(alpha);
}

void SplashComponent::HideSplash()
{
    m_IsCallHide = true;
    if (m_IsAnimationComplete) ReallyHide();
}

void SplashComponent::AddHideEvent(std::function<void()> action)
{
    if (!action) return;
    if (IsHide) action();
    else m_OnHide.push_back(std::move(action));
}

void SplashComponent::AnimationComplete()
{
    m_IsAnimationComplete = true;
    if (m_IsCallHide) ReallyHide();
}

void SplashComponent::ReallyHide()
{
    if (Engine::Canvas* canvas = m_Canvas.Get()) canvas->SetEnabled(false);
    // The list is emptied and IsHide set before the calls, so an action that calls AddHideEvent
    // has its new action run at once instead of changing the list being walked.
    const auto onHide = std::exchange(m_OnHide, {});
    IsHide = true;
    for (const auto& action : onHide) action();
}

} // namespace Corvale::Framework::Runtime
