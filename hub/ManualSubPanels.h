#pragma once

#include "framework/ui/UIGroupOf.h"

namespace Engine {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
} // namespace Engine

namespace Halvek {
class ManualPanel;
}

// The three cards of the collection manual, each a part of the manual's template.
namespace Halvek::ManualPanelNS {

// "Wear this title?" or "take it off?": the worn title lives in the meta record and starts the next life.
class ManualConfirmTakeTitleUIGroup final : public Corvale::Framework::Runtime::HotFix::UI::UIGroupOf<ManualPanel> {
public:
    static constexpr float kFadeDura = 0.2f;
    static constexpr const char* kTakeOffAsk = "是否卸下该称号";
    static constexpr const char* kTakeOnAsk = "是否穿戴该称号";
    static constexpr const char* kTakenOnTip = "已穿戴！";
    static constexpr const char* kTakenOffTip = "已卸下！";

    void InstallField() override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;

    int CurTitleId() const { return curTitleId; }
    bool IsTakeOn() const { return isTakeOn; }

private:
    void OnConfirmClick();
    void HideAni();

    Engine::Button* m_ConfirmButton = nullptr;
    Engine::Button* m_CancelButton = nullptr;
    Engine::Button* m_BkgButton = nullptr;
    Engine::CanvasGroup* m_ManualConfirmTakeTitleCanvasGroup = nullptr;
    Engine::Text* m_TitleNameText = nullptr;
    Engine::Text* m_TitleInfoText = nullptr;
    Engine::Text* m_TitleDesInfoText = nullptr;
    int curTitleId = -1;
    bool isTakeOn = false;
    bool hiding_ = false;
};

// The card of one manual reward and its take button. Only soul score is paid: the manual's rewards are
// meant to be soul score, and another kind is logged instead of being paid as soul.
class ManualRewardTipUIGroup final : public Corvale::Framework::Runtime::HotFix::UI::UIGroupOf<ManualPanel> {
public:
    static constexpr float kFadeDura = 0.2f;
    static constexpr const char* kTakenTip = "奖励已领取！";

    void InstallField() override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;

    int CurManualRewardId() const { return curManualRewardId; }

private:
    void OnTakeOnClick();
    void OnBkgClick();

    Engine::Button* m_TakeOnButton = nullptr;
    Engine::Button* m_BkgButton = nullptr;
    Engine::CanvasGroup* m_ManualRewardTipCanvasGroup = nullptr;
    Engine::RectTransform* m_ManualRewardTipRect = nullptr;
    Engine::Image* m_RewardIconImage = nullptr;
    Engine::Text* m_TitleInfoText = nullptr;
    Engine::Text* m_CountInfoText = nullptr;
    int curManualRewardId = -1;
    bool hiding_ = false;
};

// A collected partner's card: portrait, kind and name.
class PartnerInfoUIGroup final : public Corvale::Framework::Runtime::HotFix::UI::UIGroupOf<ManualPanel> {
public:
    static constexpr float kShowDura = 0.2f;
    static constexpr float kHideDura = 0.3f;
    static constexpr float kStartScale = 0.3f;

    void InstallField() override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;

private:
    void OnBkgClick();

    Engine::Image* m_RoleImage = nullptr;
    Engine::Text* m_TypeNameText = nullptr;
    Engine::Text* m_NameInfoText = nullptr;
    Engine::RectTransform* m_PartnerInfoRect = nullptr;
    Engine::Button* m_BkgButton = nullptr;
    bool hiding_ = false;
};

} // namespace Halvek::ManualPanelNS
