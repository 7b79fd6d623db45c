/*
 * Declares a wheel form, a detail group typed to that form, a form holding only widget pointers,
 * and a component that gathers parameters through chained setters. The wheel form shares ownership
 * of its record and treasures, but refers to slots, cards and labels by raw pointer. Slot creation
 * runs through tasks, so the two built flags are exposed separately from the slot lists. Messages
 * reach the form as type-erased payloads, next to the public methods that take typed arguments.
 */
#pragma once

#include "engine/core/Subscription.h"
#include "framework/ui/UIFormRoot.h"
#include "framework/ui/UIGroupOf.h"
#include "framework/ui/UIRoot.h"

#include "data/logic/LimitValue.h"
#include "data/logic/LogicEnums.h"
#include "engine/core/Task.h"

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace Engine {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
class Toggle;
} // namespace Engine

namespace Halvek::Logic {
// Forward declarations are enough here because the records are held only through shared and weak
// pointers. Code that reads a record's members needs the full definition.
class RouletteEquip;
class RouletteInfo;
} // namespace Halvek::Logic

namespace Halvek {

class SoulEquipUI;
class SoulSlotUI;
class WheelSlotUI;

// The earlier wheel screen (template "RoulettePanel"): the wheel with its eight slots and the soul
// attribute points around it, a row of up to five soul slots from which waiting treasures (and the
// collectable soul score) are taken onto the wheel, and the two entries. Nothing in play opens it; it
// answers the messages the current wheel still sends to it.
class RoulettePanel final : public Varnholt::UIFormRoot {
public:
    static constexpr float kFadeDura = 0.2f;
    static constexpr float kTakeDura = 0.6f;
    static constexpr float kReturnDelay = 0.3f;
    static constexpr float kWheelLevelPrice = 100.f;
    static constexpr const char* kNoSoulTip = "精魄数量不足";

    ~RoulettePanel() override;

    void InstallField() override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    // The default callback is an empty std::function, and calling one throws
    // std::bad_function_call, so it has to be tested before use. The default argument is picked by
    // the static type of the caller's pointer, not by this override.
    void OnClose(const std::any& userData, const std::function<void()>& closeComplete = {}) override;

    void AddEquipToWheelContent(const std::shared_ptr<Logic::RouletteEquip>& curSoulEquip);
    void RefreshWheelSlots();
    void RefreshAttrPoint();
    void ShowEquipEntryTip(bool isActive);
    void UpgradeWheelLevel();

    // These accessors hand out the live vectors, not snapshots. Adding or removing slots can
    // invalidate a caller's iterators, and the raw pointers inside do not keep a slot alive.
    const std::vector<WheelSlotUI*>& WheelSlotList() const { return wheelSlotList; }
    const std::vector<SoulSlotUI*>& SoulSlotList() const { return soulSlotList; }
    const std::vector<std::shared_ptr<Logic::RouletteEquip>>& CanUnlockSoulEquipList() const { return canUnlockSoulEquipList; }
    bool SlotsBuilt() const { return slotsBuilt_; }
    bool SoulSlotsBuilt() const { return soulSlotsBuilt_; }
    bool EquipEntryTipShown() const;
    bool AttrEntryTipShown() const;
    std::string AttrPointText(Logic::AttrType type) const;

private:
    // The handlers share one signature because the payload is a std::any. A cast must name the
    // exact stored type: casting by value throws on a mismatch, while casting through a pointer
    // yields null.
    void OnAddEquipMessage(const std::any& payload);
    void OnRefreshWheelSlotsMessage(const std::any& payload);
    void OnShowEquipEntryTipMessage(const std::any& payload);
    void OnRefreshAttrPointMessage(const std::any& payload);
    void OnSoulAttrPointChange(int point);
    void Unsubscribe();
    void DestroySoulSlots();
    void SetSoulSlotTaps(bool enabled);
    // As a member function this works on the panel through a plain this pointer, which does not
    // extend the panel's life while the task is pending.
    Engine::Task<> BuildWheelSlots();
    // The serial is taken by value, so a build keeps the number it was started with even when
    // soulSlotSerial_ moves on: one started with 3 still holds 3 after the member reads 4.
    Engine::Task<> BuildSoulSlots(int serial);
    // The treasure is passed as a shared_ptr by value, giving the call its own share of ownership.
    // A reference could dangle if the caller's list changed before the task finished.
    Engine::Task<SoulSlotUI*> CreateSoulSlot(int pos, std::shared_ptr<Logic::RouletteEquip> equip, int serial);

    Engine::Button* m_ReturnButton = nullptr;
    Engine::Button* m_AttrEntryButton = nullptr;
    Engine::Button* m_EquipEntryButton = nullptr;
    Engine::RectTransform* m_SoulPartRect = nullptr;
    Engine::RectTransform* m_WheelItemContentRect = nullptr;
    Engine::RectTransform* m_WheelIconRect = nullptr;
    Engine::RectTransform* m_SoulPartSVContentRect = nullptr;
    Engine::CanvasGroup* m_RoulettePanelCanvasGroup = nullptr;
    Engine::RectTransform* m_EquipEntryTipRect = nullptr;
    Engine::RectTransform* m_AttrEntryTipRect = nullptr;
    Engine::Text* m_LeftAttrPointInfoText = nullptr;
    Engine::Text* m_DownAttrPointInfoText = nullptr;
    Engine::Text* m_RightAttrPointInfoText = nullptr;
    Engine::Text* m_UpAttrPointInfoText = nullptr;
    std::vector<WheelSlotUI*> wheelSlotList;
    std::vector<SoulSlotUI*> soulSlotList;
    std::shared_ptr<Logic::RouletteInfo> roulette;
    std::vector<std::shared_ptr<Logic::RouletteEquip>> canUnlockSoulEquipList;
    // Keyed by label address, so going from a label to its attribute is a direct lookup, while
    // going from an attribute to its label means scanning the values. Iteration follows pointer
    // order, not screen position.
    std::map<Engine::Text*, Logic::AttrType> attrPointDic;
    std::vector<SoulEquipUI*> soulEquips;
    // A weak reference does not keep the record alive by itself; it must be locked before use, and
    // the lock gives null once the last owner is gone.
    std::weak_ptr<Logic::RouletteInfo> attrPointSource_;
    Engine::Subscription attrPointSubscription_;
    int soulSlotSerial_ = 0;
    bool slotsBuilt_ = false;
    // An empty soul slot list cannot tell "not built yet" from "built with nothing to show", which
    // is why readiness has a flag of its own.
    bool soulSlotsBuilt_ = false;
};

// An earlier treasure detail meant for RoulettePanel, which never creates it: name, description and icon
// of a card's treasure, an upgrade for 100 soul score and a use button that is not open yet.
class EquipInfoUIGroup final : public Corvale::Framework::Runtime::HotFix::UI::UIGroupOf<RoulettePanel> {
public:
    static constexpr float kFadeDura = 0.2f;
    static constexpr float kUpgradePrice = 100.f;
    static constexpr const char* kUseTip = "暂未解锁";

    void InstallField() override;
    void OnInit(const std::any& userData) override;
    void Open(const std::any& userData) override;
    void ShowAni();
    void UseEquip() {}
    void Upgrade();
    SoulEquipUI* CurEquipUi() const { return curEquipUi; }

private:
    void HideAni();

    Engine::CanvasGroup* m_EquipInfoCanvasGroup = nullptr;
    Engine::Text* m_EquipNameText = nullptr;
    Engine::Text* m_EquipTypeText = nullptr;
    Engine::Text* m_EquipUseTypeText = nullptr;
    Engine::Text* m_EquipDescInfoText = nullptr;
    Engine::Button* m_UpgradeButton = nullptr;
    Engine::Button* m_UseButton = nullptr;
    Engine::RectTransform* m_LvPartRect = nullptr;
    Engine::Button* m_CloseButton = nullptr;
    Engine::Image* m_EquipIconImage = nullptr;
    Engine::Text* m_UnlockConditionText = nullptr;
    Engine::RectTransform* m_UnlockConditionRect = nullptr;
    // A non-owning pointer to a card, null at the start. CurEquipUi returns it as it is, so
    // callers must handle null.
    SoulEquipUI* curEquipUi = nullptr;
};

// An earlier stand-alone treasure wheel panel: it only binds its children.
class RouletteFBWheelPanel final : public Varnholt::UIFormRoot {
public:
    void InstallField() override;

private:
    Engine::RectTransform* m_WheelContentRect = nullptr;
    Engine::Button* m_ReturnButton = nullptr;
    Engine::Text* m_JPCountInfoText = nullptr;
    Engine::Toggle* m_UnlockToggleToggle = nullptr;
    Engine::Toggle* m_AllToggleToggle = nullptr;
    Engine::Toggle* m_HelpToggleToggle = nullptr;
    Engine::Toggle* m_FightToggleToggle = nullptr;
    Engine::Toggle* m_EventToggleToggle = nullptr;
    Engine::RectTransform* m_EquipContentRect = nullptr;
    Engine::CanvasGroup* m_RouletteFBWheelPanelCanvasGroup = nullptr;
    Engine::Toggle* m_TogJPToggle = nullptr;
    Engine::Toggle* m_TogFBToggle = nullptr;
    Engine::RectTransform* m_FirstEquipSlotPosRect = nullptr;
};

// An earlier parameter bag that nothing builds; each setter gives the same object back.
class RoulettePara final : public Engine::ComponentOf<RoulettePara, UI::UIRoot> {
public:
    RoulettePara& SetJPCount(int count)
    {
        // The count is stored as given, with no clamping; zero and negative values pass through.
        JPCount = count;
        return *this;
    }
    RoulettePara& SetEquipLists(const std::vector<std::shared_ptr<Logic::RouletteEquip>>& list)
    {
        // The assignment replaces the earlier list and copies the pointers, not the treasures.
        // With three entries, three records gain an owner; later edits to the caller's vector do
        // not show here, but changes to a record do.
        SoulEquipLists = list;
        return *this;
    }
    RoulettePara& SetJPEnhancePoint(const Other::LimitValue& point)
    {
        JPEnhancePoint = point;
        return *this;
    }
    std::string TypeName() const override { return "RoulettePara"; }

    // Zero is also the starting value, so a reader cannot tell a count set to 0 from one never
    // set.
    int JPCount = 0;
    std::vector<std::shared_ptr<Logic::RouletteEquip>> SoulEquipLists;
    // Held by value, so this header needs the full LimitValue definition, unlike the treasures
    // above.
    Other::LimitValue JPEnhancePoint;
};

} // namespace Halvek
