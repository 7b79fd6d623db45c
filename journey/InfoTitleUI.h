#pragma once

#include "engine/tween/Tween.h"
#include "framework/ui/UIRoot.h"

#include <functional>
#include <string>

namespace Engine {
class CanvasGroup;
class TextGraphic;
} // namespace Engine

namespace Halvek {

// The title card on top of an event's cards (template "InfoTitleUI"): how long the journey has lasted.
class InfoTitleUI final : public Engine::ComponentOf<InfoTitleUI, UI::UIRoot> {
public:
    static constexpr const char* kTemplate = "InfoTitleUI";
    static constexpr const char* kTitleFormat = "西行{0}";
    static constexpr float kFadeIn = 1.2f;

    void InitComponent() override;
    void SetTitle(const std::string& title);
    // Fades the card in, then runs `ac`.
    void ShowAni(std::function<void()> ac);
    void DestroySelf() override;

    Engine::TextGraphic* TxtTitle() const { return _txtTitle; }
    std::string TypeName() const override { return "InfoTitleUI"; }

private:
    Engine::TextGraphic* _txtTitle = nullptr;
    Engine::CanvasGroup* _canvasGroup = nullptr;
    Engine::Tween fade_;
};

} // namespace Halvek
