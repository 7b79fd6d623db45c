#pragma once

#include "data/logic/LogicEnums.h"
#include "data/logic/NetDictionary.h"
#include "framework/ui/UIFormRoot.h"

#include <vector>

namespace Engine {
class Button;
class RectTransform;
class Text;
} // namespace Engine

namespace Corvale::Framework::Runtime::UI {
class UIGroupPlaceholder;
}

namespace Halvek {

class ManualItemUI;
namespace ManualPanelNS {
class ManualConfirmTakeTitleUIGroup;
class ManualRewardTipUIGroup;
class PartnerInfoUIGroup;
} // namespace ManualPanelNS

// The collection manual: the titles collected, in the order they were got, and every partner who can
// join, in colour once collected. A title is worn or taken off through a question (the worn one goes
// with the meta record into the next life); a collected partner shows a small card; a manual reward
// (soul score for collecting a number of titles or partners) is claimed through a third card while one
// is waiting, and a tap on a slot of that section opens it.
class ManualPanel final : public Varnholt::UIFormRoot {
public:
    static constexpr const char* kShowRewardInfoKey = "ManualPanelShowRewardInfo";
    static constexpr const char* kShowConfirmTakeTitleTipKey = "ManualPanelShowConfirmTakeTitleTip";
    static constexpr const char* kRefreshManualRewardKey = "ManualPanelRefreshManualReward";
    static constexpr const char* kShowPartnerInfoKey = "ManualPanelShowPartnerInfo";

    // Per section, the slot ids whose manual reward (the record collecting slot id + 1) may be claimed
    // now; taps on that section go to the reward card while any are listed. Lives with the process.
    static Logic::NetDictionary<UI::ManualItemType, std::vector<int>>& CanGetRewardSlotDic();
    // Lists, for each section, the slot ids of rewards reached by the collection and not yet taken.
    static void RefreshCanGetRewardSlots();

    void InstallField() override;
    void InitSubUIGroup(const std::any& userData) override;
    void UpdateSubUIGroup() override;
    void OpenSubUIGroup(const std::any& userData) override;
    void DisposeSubUIGroup() override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;

    void RefreshTitles();
    void RefreshPartners();
    void RefreshRewardRims();
    const std::vector<ManualItemUI*>& Slots(UI::ManualItemType type);

private:
    void OnShowRewardInfo(const std::any& payload);
    void OnShowConfirmTakeTitleTip(const std::any& payload);
    void OnRefreshManualReward(const std::any& payload);
    void OnShowPartnerInfo(const std::any& payload);
    void OnReturnClick();
    void CreateDefaultSlots(UI::ManualItemType type);
    ManualItemUI* AddSlot(UI::ManualItemType type, bool visible);

    ManualPanelNS::ManualRewardTipUIGroup* m_ManualRewardTipUIGroup = nullptr;
    Corvale::Framework::Runtime::UI::UIGroupPlaceholder* m_ManualRewardTipUIGroupPlaceholder = nullptr;
    ManualPanelNS::ManualConfirmTakeTitleUIGroup* m_ManualConfirmTakeTitleUIGroup = nullptr;
    Corvale::Framework::Runtime::UI::UIGroupPlaceholder* m_ManualConfirmTakeTitleUIGroupPlaceholder = nullptr;
    ManualPanelNS::PartnerInfoUIGroup* m_PartnerInfoUIGroup = nullptr;
    Corvale::Framework::Runtime::UI::UIGroupPlaceholder* m_PartnerInfoUIGroupPlaceholder = nullptr;
    Engine::Button* m_ReturnButton = nullptr;
    Engine::Text* m_TitleCountInfoText = nullptr;
    Engine::Text* m_PartnerCountInfoText = nullptr;
    Engine::RectTransform* m_TitleSlotContentRect = nullptr;
    Engine::RectTransform* m_TitleSlotManualItemUI = nullptr;
    Engine::RectTransform* m_PartnerSlotContentRect = nullptr;
    Engine::RectTransform* m_PartnerItemSlotManualItemUI = nullptr;
    Logic::NetDictionary<UI::ManualItemType, std::vector<ManualItemUI*>> createManualItemDic;
    Logic::NetDictionary<UI::ManualItemType, Engine::RectTransform*> defaultManualItemUIDic;
    Logic::NetDictionary<UI::ManualItemType, Engine::RectTransform*> manualItemSlotContents;
};

} // namespace Halvek
