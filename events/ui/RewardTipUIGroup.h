#pragma once

#include "engine/tween/Tween.h"
#include "framework/ui/UIGroupBase.h"

namespace Engine {
class Button;
class CanvasGroup;
class Image;
class RichLabel;
} // namespace Engine

namespace Halvek::TipPanelNS {

// The card of an item just received ("RewardTipShow" with the item): icon, name and description, faded
// in over 0.3 s and out again after Confirm. A new item while the card is up replaces its contents.
class RewardTipUIGroup final : public Corvale::Framework::Runtime::HotFix::UI::UIGroupBase {
public:
    static constexpr float kFadeTime = 0.3f;

    void InstallField() override;
    void OnInit(const std::any& userData) override;
    void Open(const std::any& userData) override;

    Engine::Image* m_IconImage = nullptr;
    Engine::RichLabel* m_NameRichLabel = nullptr;
    Engine::RichLabel* m_DescRichLabel = nullptr;
    Engine::Button* m_ConfirmButton = nullptr;
    Engine::CanvasGroup* m_RewardTipCanvasGroup = nullptr;
    Engine::Tween showTween;

private:
    void OnRewardTipShow(const std::any& userData);
    void OnConfirm();
};

} // namespace Halvek::TipPanelNS
