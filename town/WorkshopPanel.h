#pragma once

#include "engine/core/Task.h"
#include "framework/ui/UIFormRoot.h"
#include "town/WorkshopRules.h"

#include <any>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {
class Button;
class RectTransform;
class ScrollRect;
class TextGraphic;
} // namespace Engine

namespace Halvek {

class WorkshopMat;
class WorkshopSlot;

// The workshop (template "WorkshopPanel"), a challenge of a workshop node: the node names the item it
// needs; the player puts units of the bag's items into the workshop's slots and refines them into a
// recipe drawn at random. Making the needed item goes on by branch 0, the close button by branch 1. The
// choosing and refining rules are WorkshopRules'; the panel shows them.
class WorkshopPanel final : public Varnholt::UIFormRoot {
public:
    static constexpr const char* kSlotTemplate = "WorkshopSlot";
    static constexpr const char* kMatTemplate = "WorkshopMat";
    static constexpr const char* kAddPreparedItemKey = "WorkshopPanelAddPreparedItem";
    static constexpr const char* kRemovePreparedItemKey = "WorkshopPanelRemovePreparedItem";
    static constexpr const char* kRefreshInfoKey = "WorkshopPanelRefreshInfo";
    static constexpr const char* kRefineOverKey = "RefineOverTipShowTip";
    static constexpr const char* kContinueKey = "MainPanelContinueEvent";
    static constexpr const char* kFullTip = "材料已放满";
    static constexpr const char* kNoMatTip = "请先选择材料";
    static constexpr const char* kHintTip = "可能需要半透明的薄片";
    static constexpr const char* kAimPrefix = "目标：";

    void InstallField() override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(const std::any& userData, const std::function<void()>& closeComplete = {}) override;

    void RefreshInfo();
    void AddPreparedItem(WorkshopMat* mat);
    void RemovePreparedItem(WorkshopSlot* slot);
    void Refine();
    void Over(bool isSuc);

    int NeedId() const { return needId; }
    const WorkshopRules& Rules() const { return rules; }
    const std::vector<WorkshopSlot*>& Slots() const { return _workshopSlots; }
    const std::vector<WorkshopMat*>& Mats() const { return _workshopMats; }
    // A slot or an entry is being made from its template.
    bool IsBusy() const { return pending_ > 0; }
    // Over has run: the transition out is under way.
    bool IsOver() const { return over_; }

private:
    void OnAddPreparedItemMsg(const std::any& payload);
    void OnRemovePreparedItemMsg(const std::any& payload);
    void OnRefreshInfoMsg(const std::any& payload);

    Engine::Task<> RefreshSLot(int count);
    Engine::Task<> RefreshMat();
    Engine::Task<> AppendMat(std::shared_ptr<Logic::BaseItemLogic> item);
    void ClearRedundantSlot(int count);
    void ClearRedundantMat(int count);
    WorkshopSlot* GetEmptySlot() const;
    void ClearSlot();
    Engine::GameObject* MatParent() const;
    void Start(Engine::Task<> task);

    // --- bound children
    Engine::RectTransform* m_SlotAreaRect = nullptr;
    Engine::ScrollRect* m_MatSViewScrollRect = nullptr;
    Engine::Button* m_ConfirmButton = nullptr;
    Engine::Button* m_UpgradeButton = nullptr;
    Engine::Button* m_TipButton = nullptr;
    Engine::Button* m_CloseButton = nullptr;
    Engine::Button* m_RefreshButton = nullptr;
    Engine::TextGraphic* m_AimText = nullptr;

    // --- state
    std::vector<WorkshopMat*> _workshopMats;
    std::vector<WorkshopSlot*> _workshopSlots;
    WorkshopRules rules;
    int needId = 0;
    int pending_ = 0;
    bool over_ = false;
};

} // namespace Halvek
