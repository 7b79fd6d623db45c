#pragma once

#include "framework/ui/UIGroupOf.h"

namespace Engine {
class Button;
class RectTransform;
} // namespace Engine

namespace Halvek {

class MainPanel;

// The page of the journey screen that explains the attributes: it grows in over 0.3 s and shrinks away
// when its background is tapped; taps during either animation are ignored.
class AttrIntroductionPageUIGroup final : public Corvale::Framework::Runtime::HotFix::UI::UIGroupOf<MainPanel> {
public:
    static constexpr float kAniDura = 0.3f;
    static constexpr int kCloseSound = 2;

    void InstallField() override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;

    Engine::Button* BkgButton() const { return m_BkgButton; }

private:
    void OnBkgClick();

    Engine::Button* m_BkgButton = nullptr;
    Engine::RectTransform* m_Rim = nullptr;
};

} // namespace Halvek
