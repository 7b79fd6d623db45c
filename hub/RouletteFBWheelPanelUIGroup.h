#pragma once

#include "engine/core/Subscription.h"
#include "framework/ui/UIGroupOf.h"
#include "hub/RouletteEquipInfo.h"

#include "data/config/ConfigEnums.h"
#include "engine/core/Task.h"

#include <any>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace Engine {
class CanvasGroup;
class RectTransform;
class Text;
class Toggle;
} // namespace Engine

namespace Halvek::Logic {
class RouletteEquip;
class RouletteInfo;
struct ShowSoulEquipInfoPara;
} // namespace Halvek::Logic

namespace Halvek {

class RouletteWheelPanel;
class SoulEquipUI;
class WheelSlotUI;

// The wheel's treasure tab ("法宝莲轮"): the eight wheel slots and the list of every treasure of the
// configuration, owned ones first. Slots and cards are built once per panel, one instantiation at a
// time; each opening brings the cards, the locks and the slots in line with the wheel record. Putting a
// treasure on or taking it off is the wheel record's business (RouletteInfo::TakeOnEquip/TakeOffEquip,
// done by the treasure detail before it sends "RouletteFBWheelPanelTakeOnEquip"); the tab shows it.
class RouletteFBWheelPanelUIGroup final : public Corvale::Framework::Runtime::HotFix::UI::UIGroupOf<RouletteWheelPanel> {
public:
    static constexpr int kFirstEquipId = 17;
    static constexpr float kShowDura = 0.2f;
    static constexpr const char* kTakeOnTip = "装备成功！";

    ~RouletteFBWheelPanelUIGroup() override;

    void InstallField() override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(const std::any& userData) override;
    void OnRelease() override;

    // The message handlers, callable directly.
    void TakeOnEquip(const Logic::ShowSoulEquipInfoPara& tmpPara);
    // With a treasure: refreshes its card only. Without: refreshes every card and moves owned ones up.
    void RefreshEquips(const std::shared_ptr<Logic::RouletteEquip>& aimSlotSoulEquip = nullptr);
    void HideWheelSlotLockBySlotId(int slotId);
    void DestroyAllEquips();
    void DestroyWheelSlots();

    SoulEquipUI* FirstSlotSoulEquipUI() const { return firstSlotSoulEquipUI; }
    const std::vector<SoulEquipUI*>& AllSoulEuqipUIList() const { return allSoulEuqipUIList; }
    const std::vector<WheelSlotUI*>& WheelSlotList() const { return wheelSlotList; }
    // Both lists are complete (they are built over several frames after the first initialisation).
    bool SlotsBuilt() const { return slotsBuilt_; }
    bool CardsBuilt() const { return cardsBuilt_; }
    Engine::Toggle* UnlockToggle() const { return m_UnlockToggleToggle; }
    std::string SoulCountText() const;

private:
    std::optional<RouletteEquipInfo::TreasureTabPresence> presence_;
    void OnTakeOnEquipMessage(const std::any& payload);
    void OnRefreshEquipsMessage(const std::any& payload);
    void OnHideWheelSlotLockMessage(const std::any& payload);
    void OnJPCount(float tmpCount);
    void Unsubscribe();
    void OnTypeToggle(Engine::Toggle* toggle, bool isOn);
    void OnUnlockToggle(bool isOn);
    // The card matches the type filter of `toggle` (All, or none chosen: every card).
    bool MatchesType(const SoulEquipUI* card, const Engine::Toggle* toggle) const;
    static bool Owned(const SoulEquipUI* card);
    // Locks and icons as the wheel record has them now.
    void ReconcileSlots();
    WheelSlotUI* SlotById(int id) const;
    Engine::Task<> BuildWheelSlots();
    Engine::Task<> BuildEquips();

    Engine::RectTransform* m_WheelContentRect = nullptr;
    Engine::Text* m_JPCountInfoText = nullptr;
    Engine::Toggle* m_UnlockToggleToggle = nullptr;
    Engine::Toggle* m_AllToggleToggle = nullptr;
    Engine::Toggle* m_HelpToggleToggle = nullptr;
    Engine::Toggle* m_FightToggleToggle = nullptr;
    Engine::Toggle* m_EventToggleToggle = nullptr;
    Engine::RectTransform* m_EquipContentRect = nullptr;
    Engine::CanvasGroup* m_RouletteFBWheelPanelCanvasGroup = nullptr;
    std::vector<SoulEquipUI*> allSoulEuqipUIList;
    std::vector<WheelSlotUI*> wheelSlotList;
    std::map<const Engine::Toggle*, Config::EquipType> toggleDic;
    Engine::Toggle* curChoosedToggle = nullptr;
    SoulEquipUI* firstSlotSoulEquipUI = nullptr;
    // The record whose soul score the tab listens to, and the listener's id there (-1: none).
    std::weak_ptr<Logic::RouletteInfo> soulScoreSource_;
    Engine::Subscription soulScoreSubscription_;
    bool slotsBuilt_ = false;
    bool cardsBuilt_ = false;
};

} // namespace Halvek
