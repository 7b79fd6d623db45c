#pragma once

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "framework/ui/UIRoot.h"

#include <functional>
#include <string>
#include <vector>

namespace Engine {
class TextGraphic;
} // namespace Engine

namespace Halvek {

// Writes a text in character by character: each visible character fades from its own colour at alpha 0
// to `endColor` over `fadeInTime`, the next one starting `waitTime` later. Characters that show nothing
// (spaces, line breaks) keep their slot in that rhythm. Sits on the text it fades; the template may set
// the settings below.
class TextFadeHelp final : public Engine::ComponentOf<TextFadeHelp, UI::UIRoot> {
public:
    static constexpr float kWaitTime = 0.1f;
    static constexpr float kFadeInTime = 0.5f;

    // Registers the component for templates ("TextFadeHelp"); more calls do nothing.
    static void RegisterTemplateComponent();

    void InitComponent() override;
    // Starts the fade of the text as it is now; `ac` runs once when the last visible character has
    // arrived, at once when none is visible. A fade still running is stopped first.
    void FadeInAni(std::function<void()> ac);
    // Stops a running fade where it is, without its finish action.
    void StopFade();
    bool IsFading() const { return !runs_.empty(); }
    void DestroySelf() override;

    std::string TypeName() const override { return "TextFadeHelp"; }

    float waitTime = kWaitTime;
    float fadeInTime = kFadeInTime;
    Engine::Color endColor = Engine::Color::White();
    Engine::EaseFunction fadeEase = Engine::Ease::Linear;
    bool changeColor = false;

protected:
    void Awake() override;
    void Update(float dt) override;
    void OnDestroy() override;

private:
    Engine::TextGraphic* _storyInfo = nullptr;
    std::function<void()> _finishAc;
    std::vector<Engine::Tween> runs_;
    int runSerial_ = 0;
};

} // namespace Halvek
