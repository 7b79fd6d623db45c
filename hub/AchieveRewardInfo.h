/*
 * Declares the achievement card on top of the common reward popup, which it customises through
 * Fill and CloseSelf. InstallField finds the widgets, OnInit connects the buttons, and Fill then
 * writes the achievement into them.
 */
#pragma once

#include "hub/RewardInfoPopup.h"

namespace Engine {
class Text;
}

namespace Halvek {

// The card of one achievement's first reward, whether the achievement is reached, and a button that
// claims it.
class AchieveRewardInfo final : public RewardInfoPopup {
public:
    // Shown when the button is tapped for an achievement whose reward was already taken.
    static constexpr const char* kClaimedTip = "成就奖励已领取！";

    void InstallField() override;
    void OnInit(const std::any& userData) override;

protected:
    void Fill() override;
    void CloseSelf() override;

private:
    void FillReward();
    void OnTakeOnClick();
    void OnBkgClick();

    Engine::Button* m_TakeOnButton = nullptr;
    Engine::Text* m_TakeOnInfoText = nullptr;
    Engine::RectTransform* m_RewardsRect = nullptr;
    Engine::RectTransform* m_AchieveTitleRect = nullptr;
    Engine::Text* m_AchieveTitleInfoText = nullptr;
    Engine::RectTransform* m_TitleIconRect = nullptr;
    Engine::Text* m_TitleInfoText = nullptr;
    Engine::Text* m_TitleDescInfoText = nullptr;
    Engine::Image* m_SoulIconImage = nullptr;
    // Not bound by path: OnInit gets or adds it on the partner icon's object, so it is null until
    // then.
    Engine::SkeletonFigure* m_PartnerIconSkeleton = nullptr;
    Engine::Image* m_PartnerIconImage = nullptr;
    Engine::RectTransform* m_CountRect = nullptr;
    Engine::Text* m_CountInfoText = nullptr;
    Engine::Text* m_ItemNameText = nullptr;
    Engine::Text* m_FinishedTitleInfoText = nullptr;
    Engine::Button* m_BkgButton = nullptr;
    // The card itself; the canvas group below belongs to the same node.
    Engine::RectTransform* m_RimBkgRect = nullptr;
    Engine::CanvasGroup* m_RimBkgCanvasGroup = nullptr;
};

} // namespace Halvek
