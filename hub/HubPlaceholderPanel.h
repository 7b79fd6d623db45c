#pragma once

#include "framework/ui/UIFormRoot.h"

namespace Engine {
class Button;
}

namespace Halvek {

// A stand-in for the hub between lives, opened under the hub's name until the hub itself is built: a
// plain page that says so. Its one button continues a saved life behind a transition, and shows only
// when there is one to continue (a loaded "Player" save that is alive and past its creation).
class HubPlaceholderPanel final : public Varnholt::UIFormRoot {
public:
    static constexpr float kTransitionDura = 0.3f;

    void InstallField() override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;

    // Whether the loaded "Player" save is a life that can be continued.
    static bool CanContinue();

private:
    void OnContinueBtnClick();

    Engine::Button* m_BtnContinueButton = nullptr;
    bool continuing_ = false;
};

} // namespace Halvek
