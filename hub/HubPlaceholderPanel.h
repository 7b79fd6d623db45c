#pragma once

#include "framework/ui/UIFormRoot.h"

namespace Engine {
class Button;
}

namespace Halvek {

// A stand-in for the hub between lives, opened under the hub's name until the hub itself is built: a
// plain page that says so. Like the hub, its creation opens the tip and dialogue panels and starts the
// ads and the analytics. Its continue button continues a saved life behind a transition, and shows only
// when there is one to continue (a loaded "Player" save that is alive and past its creation); its ad
// button plays a rewarded video the way every screen asks for one, with nothing to grant but a tip.
class HubPlaceholderPanel final : public Varnholt::UIFormRoot {
public:
    static constexpr float kTransitionDura = 0.3f;

    void InstallField() override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;

    // Whether the loaded "Player" save is a life that can be continued.
    static bool CanContinue();

    static constexpr const char* kAdWatchedTip = "广告已看完";

private:
    void OnContinueBtnClick();
    void OnWatchAdBtnClick();

    Engine::Button* m_BtnContinueButton = nullptr;
    Engine::Button* m_BtnWatchAdButton = nullptr;
    bool continuing_ = false;
};

} // namespace Halvek
