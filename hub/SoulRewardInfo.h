#pragma once

#include "hub/RewardInfoPopup.h"

namespace Engine {
class Text;
}

namespace Halvek {

// The detail popup of one reward: a wheel treasure (its kind and description at its level), an amount of
// soul score, or the first reward of an achievement, with a button that claims that achievement.
class SoulRewardInfo final : public RewardInfoPopup {
public:
    static constexpr const char* kSoulDesc = "精魄可在转生轮处提升属性或升级轮回法宝";

    void InstallField() override;
    void OnInit(const std::any& userData) override;

protected:
    void Fill() override;
    void CloseSelf() override;

private:
    void FillAchieve();
    void FillWheel(bool isSoulScore);
    void OnTakeOnClick();
    void OnBkgClick();

    Engine::CanvasGroup* m_SoulRewardInfoCanvasGroup = nullptr;
    Engine::Text* m_ItemTitleInfoText = nullptr;
    Engine::Text* m_EquipTypeText = nullptr;
    Engine::Text* m_EquipUseTypeText = nullptr;
    Engine::Text* m_EquipDescInfoText = nullptr;
    Engine::Button* m_TakeOnButton = nullptr;
    Engine::Text* m_TakeOnInfoText = nullptr;
    Engine::Button* m_CloseButton = nullptr;
    Engine::RectTransform* m_ItemRimRect = nullptr;
    Engine::Image* m_EquipIconImage = nullptr;
    Engine::Image* m_SoulScoreImage = nullptr;
    Engine::SkeletonFigure* m_PartnerSkeleton = nullptr;
    Engine::Image* m_PartnerImage = nullptr;
    Engine::Text* m_CountText = nullptr;
    Engine::RectTransform* m_TitleRimRect = nullptr;
    Engine::Text* m_TitleInfoText = nullptr;
    Engine::Button* m_BkgButton = nullptr;
    Engine::RectTransform* m_RimBkgRect = nullptr;
    Engine::CanvasGroup* m_RimBkgCanvasGroup = nullptr;
};

} // namespace Halvek
