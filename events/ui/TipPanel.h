#pragma once

#include "data/ui/TipParas.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "framework/ui/UIFormRoot.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace Halvek::UI {
class AreaTip;
class GetAttrTip;
class NewPersonTip;
class TipUI;
} // namespace Halvek::UI

namespace Halvek::TipPanelNS {
class MendicityTipUIGroup;
class MissionTipUIGroup;
class RefineOverTipUIGroup;
class RewardTipUIGroup;
} // namespace Halvek::TipPanelNS

namespace Halvek {

// The overlay of every transient message: tip lines (normal and achievement, each kind queued and
// shown 1.3 s apart, 2.7 s while achievement tips drain), attribute tips, the area tip, the new-person
// card and the four tip cards. Opened once by the hub and never closed; everything arrives on the bus
// under the "TipPanelShow..." keys and the cards' own keys. Opening any other panel drops the normal
// tips still waiting.
class TipPanel final : public Varnholt::UIFormRoot {
public:
    static constexpr float kTipSpacing = 1.3f;
    static constexpr float kAchieveTipSpacing = 2.7f;
    static constexpr float kAttrTipSpacing = 1.3f;

    TipPanel();
    ~TipPanel() override;

    void InstallField() override;
    void InitSubUIGroup(const std::any& userData) override;
    void UpdateSubUIGroup() override;
    void OpenSubUIGroup(const std::any& userData) override;
    void DisposeSubUIGroup() override;
    void OnInit(const std::any& userData) override;
    void OnRelease() override;

    void ShowTip(const std::string& info);
    void ShowTip(const UI::BaseTipPara& para);
    void ShowGetAttrTip(const UI::GetAttrPara& para);
    void ShowAreaTip(const UI::BaseTipPara& para);
    void ShowPersonTip(const UI::PersonTipPara& para);
    void InitAreaTip();
    void InitPersonTip();

    std::deque<UI::BaseTipPara>& Infos() { return _infos; }
    const std::deque<UI::BaseTipPara>& AchieveInfos() const { return achieveInfos; }
    const std::deque<UI::GetAttrPara>& GetAttrParas() const { return _getAttrParas; }
    // The line shown last while it is on screen; null once it is gone.
    UI::TipUI* CurShowTipUI() const;
    const UI::BaseTipPara& CurShowTipInfo() const { return curShowTipInfo; }
    bool IsShowAni() const { return _isShowAni; }
    bool IsShowAchieveAni() const { return _isShowAchieveAni; }

    TipPanelNS::RewardTipUIGroup* m_RewardTipUIGroup = nullptr;
    TipPanelNS::MendicityTipUIGroup* m_MendicityTipUIGroup = nullptr;
    TipPanelNS::MissionTipUIGroup* m_MissionTipUIGroup = nullptr;
    TipPanelNS::RefineOverTipUIGroup* m_RefineOverTipUIGroup = nullptr;
    UI::TipUI* m_TipTipUI = nullptr;
    UI::GetAttrTip* m_GetAttrTipGetAttrTip = nullptr;
    UI::AreaTip* m_AreaTipAreaTip = nullptr;
    UI::NewPersonTip* m_NewPersonTipNewPersonTip = nullptr;

private:
    // A cancellation source: the waits of a drain end early once it is set. Nothing in the game sets it.
    using CancellationSource = std::shared_ptr<bool>;

    void OnShowTip(const std::any& userData);
    void OnShowAchieveTip(const std::any& userData);
    void OnShowGetAttrTip(const std::any& userData);
    void OnShowAreaTip(const std::any& userData);
    void OnShowPersonTip(const std::any& userData);

    Engine::Task<> DrainTips(bool isArchiveTip);
    Engine::Task<> DrainGetAttrTips();
    // The condition of a wait of `seconds` of scaled time that ends early once `source` is set.
    static std::function<bool()> CancellableWait(float seconds, const CancellationSource& source);
    template <class T>
    T* CloneTemplate(T* original);

    std::deque<UI::BaseTipPara> _infos;
    CancellationSource _cancellationToken;
    bool _isShowAni = false;
    bool _isShowAchieveAni = false;
    UI::BaseTipPara curShowTipInfo;
    Engine::Ref<UI::TipUI> curShowTipUI;
    std::deque<UI::BaseTipPara> achieveInfos;
    std::deque<UI::GetAttrPara> _getAttrParas;
    bool _isShowGetAttrTip = false;
    CancellationSource _cancelGetAttrTip;
};

} // namespace Halvek
