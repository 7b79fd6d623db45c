#pragma once

#include "events/ui/BaseInfoUI.h"

namespace Engine {
class Animator;
class Button;
} // namespace Engine

namespace Halvek::UI {

// The banner that announces a newly entered area. Its animator plays "ShowAreaTip", whose event calls
// ShowOver once the banner is fully shown; only then does a tap hide it ("HideAni", whose event calls
// Finish at its end). The finish action (the area's story) therefore runs once, after the hide.
class AreaTip final : public Engine::ComponentOf<AreaTip, BaseInfoUI> {
public:
    static constexpr const char* kController = "Anim/AreaTip.json";
    static constexpr const char* kShowState = "ShowAreaTip";
    static constexpr const char* kHideState = "HideAni";

    void InitComponent() override;
    void ShowAni() override;
    void HideAni() override;
    void Finish() override;
    void ShowOver();

    bool IsShow() const { return _isShow; }
    Engine::Animator* TipAnimator() const { return _tipAnimator; }

    std::string TypeName() const override { return "AreaTip"; }

private:
    // The banner's own fade, as long as the clip of `state`.
    void Fade(const char* state, float to);

    Engine::Button* _btnHide = nullptr;
    bool _isShow = false;
    Engine::Animator* _tipAnimator = nullptr;
    int clickListener_ = -1;
};

} // namespace Halvek::UI
