#pragma once

#include "engine/core/Component.h"
#include "framework/core/CorvaleFrameworkComponent.h"

#include <functional>
#include <string>
#include <vector>

namespace Engine {
class Canvas;
}

namespace Corvale::Framework::Runtime {

// The splash screen service. When it wakes it registers, enables its canvas and plays its animation:
// a timed fade of the canvas's group (in over the first half, out over the second, on unscaled time)
// that calls AnimationComplete at its end. Hiding waits for both the animation and a request.
class SplashComponent final : public Engine::ComponentOf<SplashComponent, CorvaleFrameworkComponent> {
public:
    static constexpr const char* kAnimationState = "SplashWithoutAnnouncement";

    // --- set on the scene object
    Engine::Ref<Engine::Canvas> m_Canvas; // none: only the timing runs
    float m_AnimationSeconds = 1.5f;

    // Asks to hide; hides at once when the animation has completed, else when it does.
    void HideSplash();
    // Runs the action when the splash hides, or at once when it is already hidden.
    void AddHideEvent(std::function<void()> action);
    void AnimationComplete();
    void ReallyHide();

    bool IsHide = false;
    bool IsAnimationComplete() const { return m_IsAnimationComplete; }
    // The animation state playing ("" when none).
    const std::string& PlayingState() const { return playing_; }

    std::string TypeName() const override { return "SplashComponent"; }

protected:
    void Awake() override;
    void Update(float dt) override;

private:
    void SetAlpha(float alpha) const;

    std::vector<std::function<void()>> m_OnHide;
    bool m_IsAnimationComplete = false;
    bool m_IsCallHide = false;
    std::string playing_;
    float elapsed_ = 0.f;
};

} // namespace Corvale::Framework::Runtime
