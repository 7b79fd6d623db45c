#pragma once

#include "engine/core/Task.h"
#include "framework/ui/UIFormRoot.h"
#include "town/FurnacePreparation.h"

#include <any>
#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
} // namespace Engine

namespace Halvek {

class FurnaceSlot;
class ItemSlot;

// The furnace (template "FurnacePanel"), opened by the rest stop: a grid of eight of the player's
// items with a materials and a blueprints tab, the furnace picture with its three places (top, left,
// right) and a blueprint slot, and a start button. A tap on a grid slot puts one unit of its item into
// the first empty place; three units refine into the formula item their recipe names (else the one
// with ID 0), which joins the player's items and is shown on the reward card. The choosing and
// refining rules are FurnacePreparation's; the panel shows them.
class FurnacePanel final : public Varnholt::UIFormRoot {
public:
    static constexpr int kSlotCount = 8;
    static constexpr int kSortingOrder = 10100;
    static constexpr float kAniDura = 0.2f;
    static constexpr const char* kSlotTemplate = "ItemSlot";
    static constexpr const char* kSelectSprite = "btn_selected";
    static constexpr const char* kUnSelectSprite = "btn_notSelected";
    static constexpr const char* kAddPreparedItemKey = "FurnacePanelAddPreparedItem";
    static constexpr const char* kRemovePreparedItemKey = "FurnacePanelRemovePreparedItem";
    static constexpr const char* kRemoveItemKey = "FurnacePanelRemoveItem";
    static constexpr const char* kChangePartKey = "FurnacePanelChangePart";
    static constexpr const char* kSetBlueprintKey = "FurnacePanelSetBlueprint";
    static constexpr const char* kGetRefineItemKey = "FurnacePanelGetRefineItem";
    static constexpr const char* kFullTip = "只能选择3种材料";
    static constexpr const char* kTooFewTip = "至少需要选择三种材料";
    static constexpr const char* kGotTip = "获得<{0}>";

    void InstallField() override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(const std::any& userData, const std::function<void()>& closeComplete = {}) override;
    void OnSortOrderChanged(int sortOrder) override;

    const FurnacePreparation& Preparation() const { return preparation; }
    const std::vector<ItemSlot*>& Slots() const { return slots; }
    // All eight grid slots are made (they arrive one after another after the first opening).
    bool IsSlotReady() const { return slotReady_; }
    FurnaceSlot* FurnaceSlotAt(int place) const;
    FurnacePartType CurPartType() const { return _curPartType; }
    const std::shared_ptr<Logic::BaseItemLogic>& BlueprintItem() const { return _blueprintLogic; }
    // A fade in or out is running.
    bool IsAnimating() const { return animating_; }

private:
    // --- bus keys
    void OnAddPreparedItemMsg(const std::any& payload);
    void OnRemovePreparedItemMsg(const std::any& payload);
    void OnRemoveItemMsg(const std::any& payload);
    void OnChangePartMsg(const std::any& payload);
    void OnSetBlueprintMsg(const std::any& payload);
    void OnGetRefineItemMsg(const std::any& payload);

    // --- buttons
    void OnStart();
    void OnReturn();
    void OnBlueprintSlot();

    Engine::Task<> InitSlot();
    void ChangePart(FurnacePartType type);
    void RefreshSlot();
    void ResetSlot();
    void ResetSlotState();
    void ResetChooseState();
    void ResetBlueprint();
    void SetBlueprint(std::shared_ptr<Logic::BaseItemLogic> blueprint);
    void AddPreparedItem(ItemSlot* slot);
    void RemovePreparedItem(ItemSlot* slot);
    void RemovePreparedItem(const std::shared_ptr<Logic::BaseItemLogic>& logic);
    void RefreshFurnaceSlots();
    void StartRefine();
    void ShowAni(bool isShow, std::function<void()> ac);

    // --- bound children
    Engine::CanvasGroup* m_FurnacePanelCanvasGroup = nullptr;
    Engine::RectTransform* m_PreparePanelRect = nullptr;
    Engine::CanvasGroup* m_PreparePanelCanvasGroup = nullptr;
    Engine::RectTransform* m_SlotPartRect = nullptr;
    Engine::Button* m_StartButton = nullptr;
    Engine::Button* m_ReturnButton = nullptr;
    Engine::Button* m_MatPartButton = nullptr;
    Engine::Image* m_MatPartImage = nullptr;
    Engine::Button* m_BlueprintPartButton = nullptr;
    Engine::Image* m_BlueprintPartImage = nullptr;
    std::array<FurnaceSlot*, FurnacePreparation::kSlotCount> furnaceSlots{};
    Engine::Button* m_BlueprintSlotButton = nullptr;
    Engine::Image* m_BpAddIconImage = nullptr;
    Engine::Image* m_BlueprintIconImage = nullptr;

    // --- state
    FurnacePreparation preparation;
    std::vector<ItemSlot*> slots;
    bool slotReady_ = false;
    FurnacePartType _curPartType = FurnacePartType::Material;
    std::shared_ptr<Logic::BaseItemLogic> _blueprintLogic;
    bool animating_ = false;
};

} // namespace Halvek
