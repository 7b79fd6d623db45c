#pragma once

#include "data/logic/LogicEnums.h"
#include "framework/ui/UIRoot.h"

namespace Engine {
class Button;
class Image;
class RectTransform;
class Text;
} // namespace Engine

namespace Halvek {

// One slot of the collection manual: a title board with the title's name, or a partner's portrait, in
// colour once collected and as a black silhouette before. A tap asks the manual for what fits: the
// manual reward waiting in the section, a collected partner's card, or wearing or taking off a title.
class ManualItemUI final : public Engine::ComponentOf<ManualItemUI, UI::UIRoot> {
public:
    static constexpr const char* kLockedTip = "暂未解锁";
    static constexpr const char* kPartnerIconFormat = "PartnerIcon_{0}";

    // Binds the children of its type and keeps type, id (-1: an empty slot) and slot id.
    void Init(UI::ManualItemType tmpType, int tmpId, int tmpSlotId);
    void RefreshUI();
    void ShowOrHideRole(bool tmpState);
    void SetRewardRim(bool state);
    // Asks for the manual reward of that section whose collect count is slotId + 1: false when there is
    // none, true when it was taken already or has been asked for.
    static bool GetRewardByManualTypeAndSlotId(UI::ManualItemType type, int slotId);

    UI::ManualItemType CurType() const { return curType; }
    int ID() const { return id; }
    int SlotId() const { return slotId; }
    void SetSlotId(int value) { slotId = value; }

    std::string TypeName() const override { return "ManualItemUI"; }

private:
    void OnClick();
    bool IsCollected() const;

    UI::ManualItemType curType = UI::ManualItemType::Title;
    int id = -1;
    int slotId = -1;
    Engine::RectTransform* rewardTipRim = nullptr;
    Engine::Button* btnClick = nullptr;
    Engine::Text* txtInfo = nullptr;
    Engine::Image* imgIcon = nullptr;
};

} // namespace Halvek
