#pragma once

#include "data/ui/TipParas.h"
#include "engine/core/Task.h"
#include "framework/ui/UIGroupBase.h"

#include <vector>

namespace Engine {
class Button;
class CanvasGroup;
class ScrollRect;
} // namespace Engine

namespace Halvek::UI {
class RewardInfo;
}

namespace Halvek::TipPanelNS {

// The card of a finished mission ("MissionTipShowTip" with a MissionTipPara): one reward icon per
// reward, made from the template "RewardInfo" as it arrives; a tap anywhere on the card closes it.
class MissionTipUIGroup final : public Corvale::Framework::Runtime::HotFix::UI::UIGroupBase {
public:
    static constexpr float kFadeTime = 0.2f;

    void InstallField() override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(const std::any& userData) override;
    void RefreshPartnerSum() {}

    const std::vector<UI::RewardInfo*>& RewardInfos() const { return _rewardInfos; }

    Engine::ScrollRect* m_RewardViewScrollRect = nullptr;
    Engine::ScrollRect* m_PartnerViewScrollRect = nullptr;
    Engine::CanvasGroup* m_MissionTipCanvasGroup = nullptr;
    Engine::Button* m_MissionTipButton = nullptr;

private:
    void OnShowTip(const std::any& userData);
    void OnTap();
    Engine::Task<> RefreshRewardInfos(std::vector<UI::RewardPara> paras);

    std::vector<UI::RewardInfo*> _rewardInfos;
    // Counts the closings, so that a fill still waiting for the template when the card closes adds
    // nothing to the next showing.
    int shownSerial_ = 0;
};

} // namespace Halvek::TipPanelNS
