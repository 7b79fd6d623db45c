#pragma once

#include "framework/ui/UIRoot.h"

#include <string>

namespace Engine {
class Button;
class GameObject;
class Image;
} // namespace Engine

namespace Halvek::Logic {
class CharacterLogic;
}

namespace Halvek {

// One candidate of the folk house (template "BegPartnerSlot"): the player's or a partner's icon and a
// chosen mark. A tap opens the candidate popup, whose confirm chooses the candidate or, on the chosen
// slot, cancels the choice.
class BegPartnerSlot final : public Engine::ComponentOf<BegPartnerSlot, UI::UIRoot> {
public:
    static constexpr const char* kChooseKey = "FoldHousePanelChoosePartner";
    static constexpr const char* kCancelKey = "FoldHousePanelCancelPartner";
    static constexpr const char* kShowInfoKey = "BegPersonInfoShow";
    static constexpr const char* kChooseInfo = "选择";
    static constexpr const char* kCancelInfo = "取消选择";

    // Binds "IconMask/Icon" and "ChosenTip" and hooks the slot's own button.
    void InitComponent() override;
    // Keeps the candidate (the slot does not own it: the player's lists do) and shows its icon.
    void RefreshInfo(Logic::CharacterLogic* character);
    void ChangeChooseState(bool state);
    void ResetSlotState() { ChangeChooseState(false); }
    void OnTap();

    Logic::CharacterLogic* Character() const { return _character; }
    bool IsChosen() const { return _isChosen; }

    std::string TypeName() const override { return "BegPartnerSlot"; }

private:
    Engine::Image* _imgIcon = nullptr;
    Engine::GameObject* _chosenTip = nullptr;
    Engine::Button* button_ = nullptr;
    bool _isChosen = false;
    Logic::CharacterLogic* _character = nullptr;
};

} // namespace Halvek
