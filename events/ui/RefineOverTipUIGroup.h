#pragma once

#include "framework/ui/UIGroupBase.h"

namespace Engine {
class Button;
class CanvasGroup;
class Image;
class RichLabel;
} // namespace Engine

namespace Halvek::TipPanelNS {

// The card of an item just made in the workshop ("RefineOverTipShowTip" with the item): name and icon,
// faded in over 0.2 s and out after Confirm. Every card shown counts once for the refine achievement.
class RefineOverTipUIGroup final : public Corvale::Framework::Runtime::HotFix::UI::UIGroupBase {
public:
    static constexpr float kFadeTime = 0.2f;

    void InstallField() override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;

    Engine::RichLabel* m_TitleRichLabel = nullptr;
    Engine::RichLabel* m_NameRichLabel = nullptr;
    Engine::Image* m_IconImage = nullptr;
    Engine::CanvasGroup* m_RefineOverTipCanvasGroup = nullptr;
    Engine::Button* m_ConfirmButton = nullptr;

private:
    void OnShowTip(const std::any& userData);
    void OnConfirm();
};

} // namespace Halvek::TipPanelNS
